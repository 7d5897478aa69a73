/*
 * Manages conductivity calibration: its versioned settings, the reset of a sensor to default
 * calibration details, and results entered by hand. The base class is given a factory for the
 * state machine, a store for pending results and a check of what the sensor holds. Settings calls
 * go to the settings database, whereas a manual result is placed in the current run and finalised
 * through the state machine. The public operations here take the one manager mutex, so they do not
 * overlap each other.
 */
#include "condcalibration/CondCalibrationManager.h"

#include "condcalibration/CellConstantWindow.h"
#include "condcalibration/CondResultRecords.h"
#include "dblayer/DbCondCalibrationManagement.h"
#include "sensors/VexSensorManager.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

#include <QUuid>

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace vex = core::lib::measurement::vex;

namespace {

// The acting user of a new version: its editor, or its creator where the caller names no editor.
const std::string& actingUserOf(const proto::korvane::ds::common::VersionHeader& header) {
    // The result refers into the header that was passed in, so it is valid only as long as that
    // header is.
    return header.editedbyuseruuid().empty() ? header.createdbyuseruuid() : header.editedbyuseruuid();
}
}  // namespace

// The calibration database pointer is passed on as a copy. The factory lambda in the same call
// captures it too, and the order in which arguments are evaluated is not fixed, so moving it could
// leave the lambda with an empty pointer.
CondCalibrationManager::CondCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                               SensorManagerPtr sensorManager,
                                               std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                               CondStepTiming timing, std::string pendingResultsDirectory)
    : KeptResultsKindManager(
          calibrationDb, std::move(actingUser),
          [=](const CondKind::InitRequest&) {
              // Each call builds a new machine from the captured pointers and timing; the init
              // request has no influence on it.
              return std::make_shared<CondCalibrationStateMachine>(sensorManager, calibrationDb, timing);
          },
          std::make_shared<sensor::PendingCalibrationResults>(std::move(pendingResultsDirectory), proto::korvane::ds::calibration::kCond),
          [sensorManager](cal::CalibrationResult& result) {
              // The lambda holds its own shared pointer, so the sensor manager stays alive as long
              // as this check can be called.
              return CondCalibrationStateMachine::sensorHolds(*sensorManager, result);
          }),
      settingsDb(std::move(settingsDb)),
      sensorManager(sensorManager) {}

const std::string& CondCalibrationManager::updatingUser(const proto::korvane::ds::common::VersionHeader& header) const {
    return actingUserOf(header);
}

void CondCalibrationManager::GetCondCalibrationSetting(condpb::CondCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetCondCalibrationSetting(&response);
}

void CondCalibrationManager::GetAllVersionsOfCondCalibrationSetting(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetAllVersionsOfCondCalibrationSetting(&response);
}

void CondCalibrationManager::GetASpecificVersionOfCondCalibrationSetting(const UniqueID& request,
                                                                         condpb::CondCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetASpecificVersionOfCondCalibrationSetting(request, &response);
}

// A version count that cannot be read refuses the update: nothing is stored.
void CondCalibrationManager::UpdateCondCalibrationSetting(const condpb::CondCalibrationSetting& request,
                                                          CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // The permission is checked before the version count is read, so a refused user causes no
    // settings access. The user is the editor named in the header, or the creator if the editor is
    // empty.
    if (!calib::actingUserMay(*actingUser, actingUserOf(request.header()), constants::PERMISSION_CAL_SETTINGS_NAME,
                              *response.mutable_status())) {
        return;
    }
    // Count and store happen under one lock, so two updates through this manager cannot work from
    // the same count.
    const auto count = settingsDb->GetCondCalibrationSettingVersionCount();
    if (!count) {
        const std::string text = "Unable to generate a new version number of cond calibration setting.";
        logging::logWarning() << text;
        response.mutable_status()->set_successfull(false);
        response.mutable_status()->mutable_error()->set_text(text);
        return;
    }
    condpb::CondCalibrationSetting copy = request;
    // The number continues from the stored count and replaces whatever the caller sent: with 4
    // versions stored, the new one is "5". The edit time is overwritten in the same way.
    copy.mutable_header()->set_version(std::to_string(*count + 1));
    copy.mutable_header()->set_editedatts(calib::currentTimeText());
    settingsDb->UpdateCondCalibrationSetting(copy, &response, QUuid::createUuid());
}

void CondCalibrationManager::DeleteCondCalibrationResult(const UniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->DeleteCondCalibrationResult(request, &response);
}

void CondCalibrationManager::ResetToDefaultCondCalibrationResult(const CalibrationResult& request,
                                                                 RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Set to false first, so that the early returns below report a failure without setting it
    // again.
    response.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(request.device_id());
    if (!sensor) {
        logging::logError() << "CondCalibrationManager::ResetToDefaultCondCalibrationResult GetSensors error!";
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::kConductivity) {
        logging::logError() << "CondCalibrationManager::ResetToDefaultCondCalibrationResult not Cond sensor!";
        return;
    }
    // The type reported by the sensor does not prove its class, so the cast is checked separately
    // before the conductivity call is used.
    const auto condSensor = std::dynamic_pointer_cast<vex::VexConductivitySensor>(sensor);
    if (!condSensor) {
        logging::logError() << "CondCalibrationManager::ResetToDefaultCondCalibrationResult condSensor null!";
        return;
    }
    condpb::CondCalibrationResultInfo info;
    request.calib_data().UnpackTo(&info);
    tessaro::vex::dto::CondCalibrationDetailsDto details;
    details.completedAt = calib::currentTimeText();
    // The user name is the one value taken from the packed result; the other details are fixed
    // here or come from the clock.
    details.userName = info.payload().username();
    details.bDefault = true;
    details.bValid = true;
    details.nQuality = 0;
    details.cellConstant = 0.0;
    // Success means that the sensor itself took the details; any other status from it is reported
    // as a failure.
    response.set_successfull(condSensor->SetCondSensorCalibrationDetails(details) == vex::VexApiStatus::kSuccess);
}

// Runs under the manager lock, so it never works on a machine being replaced. Without an
// initialised run, or with a cell constant the run cannot take, nothing is stored.
void CondCalibrationManager::SetManualCondCalibrationResult(const condpb::CondCalibrationManualResultRequest& request,
                                                            RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto run = stateMachine->getContext();
    // The init request supplies the accepted range, the user name and the base of the new result,
    // so without it there is nothing to build on.
    const auto init = run->getInitRequest();
    if (!init) {
        response.set_successfull(false);
        return;
    }
    // Stored and written as the sensor will use it.
    const double cellConstant = asSensorKeepsIt(request.manual_cell_constant());
    // The check sees the rounded value, the same one that is stored. An entry of 0.0004 rounds to
    // 0 and is refused, and 0.4867 is checked and stored as 0.487.
    if (!isManualCellConstantAccepted(cellConstant, *init)) {
        logging::logWarning() << "CondCalibrationManager::SetManualCondCalibrationResult: cell constant "
                              << request.manual_cell_constant() << " refused";
        calib::setCalibRequestStatus(response, cal::kCalib_Failed_ValuesOutOfRange);
        return;
    }
    // Taken once, so the payload, the measurement and the result carry the same time.
    const std::string now = calib::currentTimeText();
    condpb::CondCalibrationResultInfo info;
    auto& payload = *info.mutable_payload();
    payload.set_cellconstant(cellConstant);
    payload.set_completedat(now);
    payload.set_bvalid(true);
    payload.set_username(init->username());
    payload.set_nquality(1);
    payload.set_calibstandard(request.manual_standard());
    payload.set_calibstandardtemp(request.manual_standard_temp());
    // Tells a value entered by hand from one of an automatic calibration.
    payload.set_bautocal(false);
    payload.set_calibstandardunit(request.manual_standard_unit());
    payload.set_temperaturecompensation(request.manual_temperature_compensation());
    payload.set_reftemperature(request.manual_ref_temperature());
    // The standard entered by hand stands in as the measured conductivity, with its own unit and
    // temperature.
    addPerformedAtMeasurement(payload, now, {"Conductivity", request.manual_standard_unit(), request.manual_standard()},
                              request.manual_standard_temp());
    // The result has to be in the run before the finalise event is processed, because the event
    // carries no result itself. The run's status is cleared in between, so finalising does not
    // start with one left over from an earlier step.
    run->setResult(newRunResult(*init, info, now));
    run->clearStatus();
    const auto status = stateMachine->processEvent(cal::kOnFinalizeAndGenerateCalibResult,
                                                   std::make_shared<calib::EventData>(cal::kOnFinalizeAndGenerateCalibResult));
    // The caller gets the outcome of finalising, so storing the result in the run does not by
    // itself count as success.
    calib::setCalibRequestStatus(response, status);
}

}  // namespace korvane::condcal
