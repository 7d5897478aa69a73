#include "settings/TransferSettingsCheck.h"

#include "korvane_datastructures_common.pb.h"

#include <QByteArray>
#include <QTimeZone>

namespace korvane::applicationsettings {

std::string timeZoneRefusal(const std::string& zone, const std::string& stored) {
    if (zone == stored && !stored.empty()) return {};
    if (!zone.empty() && QTimeZone::isTimeZoneIdAvailable(QByteArray::fromStdString(zone))) return {};
    return "Unknown time zone: \"" + zone + "\"";
}

std::string scheduleTypeRefusal(int type) {
    if (proto::korvane::ds::common::DataScheduleType_IsValid(type)) return {};
    return "Unknown schedule type: " + std::to_string(type);
}

}  // namespace korvane::applicationsettings
