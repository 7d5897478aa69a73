#include "CalibrationManagerBase.h"

#include "dblayer/DbCalibrationManagement.h"
#include "constants/TimeFormats.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ManagerStatus.h"
#include "utils/DateTimeUtils.h"

#include <QUuid>

#include <stdexcept>

namespace korvane::calib {

void setCalibRequestStatus(proto::korvane::ds::status::RequestStatus& status,
                           proto::korvane::ds::calibration::Status code) {
    status.set_successfull(code == proto::korvane::ds::calibration::kOk);
    proto::korvane::ds::calibration::CalibRequestStatus extended;
    extended.set_status(code);
    status.mutable_extended_status()->PackFrom(extended);
}

std::string GenerateNewVersionOfAnExistingCalibration(const std::string& itemUuid,
                                                      dblayer::DbCalibrationManagement& calibrationDb,
                                                      const std::string& family) {
    const auto count = calibrationDb.GetCalibrationVersionCount(itemUuid);
    if (!count) {
        throw std::runtime_error("GenerateNewVersionOfAnExistingCalibration" + family +
                                 " calibration_version_count error!");
    }
    return std::to_string(*count + 1);
}

bool actingUserMay(const usermanagement::ActingUserCheck& check, const std::string& userUuid,
                   const std::string& permission, proto::korvane::ds::status::RequestStatus& status) {
    const auto code = check.check(userUuid, permission);
    if (code == proto::korvane::ds::usermanagement::kOk) return true;
    usermanagement::setExtendedStatus(&status, code);
    return false;
}

std::string newUuidText() { return QUuid::createUuid().toString().toStdString(); }

std::string currentTimeText() { return utils::getCurrentTimeString(constants::TIMESTAMP_FORMAT); }

}  // namespace korvane::calib
