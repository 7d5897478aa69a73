/*
 * Checks single settings values against known lists and answers with the refusal text, an empty
 * string meaning accepted. The time zone and language checks also accept a value equal to the
 * stored one, while a schedule type has only its protobuf enum to pass.
 */
#include "settings/TransferSettingsCheck.h"

#include "constants/PredefinedRecords.h"
#include "korvane_datastructures_common.pb.h"

#include <QByteArray>
#include <QTimeZone>

#include <algorithm>

namespace korvane::applicationsettings {

std::string timeZoneRefusal(const std::string& zone, const std::string& stored) {
    // An empty record gives no exemption: zone "" over stored "" is still refused.
    if (zone == stored && !stored.empty()) return {};
    if (!zone.empty() && QTimeZone::isTimeZoneIdAvailable(QByteArray::fromStdString(zone))) return {};
    return "Unknown time zone: \"" + zone + "\"";
}

std::string languageRefusal(const std::string& language, const std::string& stored) {
    static const std::string developerEntries[] = {"en_US_develop", "en_US_untranslated"};
    const auto offered = [&language](const auto& codes) {
        return std::find(std::begin(codes), std::end(codes), language) != std::end(codes);
    };
    if ((language == stored && !stored.empty()) || offered(constants::SUPPORTED_LOCALES) || offered(developerEntries))
        return {};
    return "Unknown language: \"" + language + "\"";
}

std::string scheduleTypeRefusal(int type) {
    if (proto::korvane::ds::common::DataScheduleType_IsValid(type)) return {};
    return "Unknown schedule type: " + std::to_string(type);
}

}  // namespace korvane::applicationsettings
