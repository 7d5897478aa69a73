/*
 * Fills the protobuf answers and result headers that the calibration managers share. A command's
 * status code is packed into the extended part of a RequestStatus, and the text for an ended run
 * is added to that same packed message, so the code has to be written first. A stored result keeps
 * its item id across versions, and its next version number comes from the database's count for
 * that id. Database outcomes are reported through the status passed in, except a failed version
 * count, which is thrown.
 */
#include "CalibrationManagerBase.h"

#include "dblayer/DbCalibrationManagement.h"
#include "constants/TimeFormats.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ManagerStatus.h"
#include "utils/DateTimeUtils.h"

#include <QUuid>

#include <stdexcept>

namespace korvane::calib {

std::string withStoreReason(const std::string& text, const proto::korvane::ds::status::RequestStatus& status) {
    const auto& error = status.error();
    std::string reason = error.text();
    // The separating space is added only after an error text: "read failed" with debug info
    // "locked" gives "read failed (locked)", debug info alone gives "(locked)".
    if (!error.debuginfo().empty()) reason += (reason.empty() ? "" : " ") + ("(" + error.debuginfo() + ")");
    return reason.empty() ? text : text + " " + reason;
}

void setCalibRequestStatus(proto::korvane::ds::status::RequestStatus& status,
                           proto::korvane::ds::calibration::Status code) {
    status.set_successfull(code == proto::korvane::ds::calibration::kOk);
    proto::korvane::ds::calibration::CalibRequestStatus extended;
    extended.set_status(code);
    status.mutable_extended_status()->PackFrom(extended);
}

// Runs after setCalibRequestStatus, whose packed code it keeps; a state other than the three end
// states gets the general text.
void setEndedRunText(proto::korvane::ds::status::RequestStatus& status, proto::korvane::ds::calibration::State ended) {
    namespace cal = proto::korvane::ds::calibration;
    std::string text;
    switch (ended) {
    case cal::kCancelled:
        text = "The calibration run has ended: it was cancelled, by a client or by the instrument's interface, which "
               "ends the runs left open when it starts. Initialize a new run.";
        break;
    case cal::kSucceeded: text = "The calibration run has ended: it succeeded. Initialize a new run."; break;
    case cal::kFailed: text = "The calibration run has ended: it failed. Initialize a new run."; break;
    default: text = "The calibration run has ended. Initialize a new run."; break;
    }
    cal::CalibRequestStatus extended;
    // Unpacked before the text is set, since PackFrom replaces the whole message and a fresh one
    // would lose the status code.
    status.extended_status().UnpackTo(&extended);
    extended.set_text(text);
    status.mutable_extended_status()->PackFrom(extended);
}

std::string GenerateNewVersionOfAnExistingCalibration(const std::string& itemUuid,
                                                      dblayer::DbCalibrationManagement& calibrationDb,
                                                      const std::string& family) {
    const auto count = calibrationDb.GetCalibrationVersionCount(itemUuid);
    // Tests whether a count was read, not whether it is zero: a count of 0 passes and gives "1", a
    // count of 3 gives "4".
    if (!count) {
        throw std::runtime_error("GenerateNewVersionOfAnExistingCalibration" + family +
                                 " calibration_version_count error!");
    }
    return std::to_string(*count + 1);
}

bool actingUserMay(const usermanagement::ActingUserCheck& check, const std::string& userUuid,
                   const std::string& permission, proto::korvane::ds::status::RequestStatus& status) {
    const auto code = check.check(userUuid, permission);
    // status stays untouched when the permission is granted; only a refusal writes to it.
    if (code == proto::korvane::ds::usermanagement::kOk) return true;
    usermanagement::setExtendedStatus(&status, code);
    return false;
}

void stampRunResult(proto::korvane::ds::calibration::CalibrationResult& result, const std::string& user,
                    const std::string& now) {
    auto& header = *result.mutable_header();
    header.set_itemuuid(newUuidText());
    header.set_itemversionuuid(newUuidText());
    header.set_version("1");
    header.set_createdatts(now);
    header.set_editedatts(now);
    header.set_createdbyuseruuid(user);
    header.set_editedbyuseruuid(user);
}

void stampNewCalibrationResult(proto::korvane::ds::calibration::CalibrationResult& result, const std::string& user,
                               dblayer::DbCalibrationManagement& calibrationDb, const std::string& family) {
    // Puts the new item id into the header before the versions are counted; counting first would
    // use whatever id the result arrived with.
    stampRunResult(result, user, currentTimeText());
    auto& header = *result.mutable_header();
    header.set_version(GenerateNewVersionOfAnExistingCalibration(header.itemuuid(), calibrationDb, family));
}

// QUuid's default text form includes the surrounding braces, so these ids match only texts that
// carry them too.
std::string newUuidText() { return QUuid::createUuid().toString().toStdString(); }

std::string currentTimeText() { return utils::getCurrentTimeString(constants::TIMESTAMP_FORMAT); }

void storeNewResultVersion(const proto::korvane::ds::calibration::CalibrationResult& request,
                           dblayer::DbCalibrationManagement& calibrationDb, const std::string& family,
                           proto::korvane::ds::calibration::CalibrationResult& answered,
                           proto::korvane::ds::status::RequestStatus& status) {
    proto::korvane::ds::calibration::CalibrationResult copy = request;
    const std::string versionId = newUuidText();
    auto& header = *copy.mutable_header();
    header.set_itemversionuuid(versionId);
    // A failed count throws here, before anything is stored and before answered is touched.
    header.set_version(GenerateNewVersionOfAnExistingCalibration(request.header().itemuuid(), calibrationDb, family));
    header.set_editedatts(currentTimeText());
    calibrationDb.UpdateCalibrationResult(copy, &status);
    // Filled whatever the store reported, so the caller has to read status before relying on the
    // new version id.
    answered = request;
    answered.mutable_header()->set_itemversionuuid(versionId);
}

void packStoredResult(dblayer::DbCalibrationManagement& calibrationDb, const proto::korvane::ds::common::UniqueID& id,
                      proto::korvane::ds::common::GenericResponse& response) {
    proto::korvane::ds::calibration::CalibrationResult result;
    calibrationDb.GetASpecificCalibrationResult(id, &result, response.mutable_status());
    // Packed even after a failed lookup, so data holds a CalibrationResult either way and the
    // status has to be read to tell the two apart.
    response.mutable_data()->PackFrom(result);
}

}  // namespace korvane::calib
