/*
 * Serves the turbidity calibration settings and plugs the turbidity parts into the shared
 * calibration manager it derives from. Setting requests go to the settings database, calibration
 * runs are handed to state machines made on demand, and a reset to default is written straight to
 * the sensor. The public methods here hold the same mutex for their whole duration, so they run
 * one at a time on a manager.
 */
#include "TurbCalibrationManager.h"

#include "dblayer/DbStatus.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

#include "dto/CalibrationRecords.h"

#include <QUuid>

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace turbpb = proto::korvane::ds::turbcal;
namespace vex = core::lib::measurement::vex;

// The base class receives a maker for state machines, the store for pending results and a check
// whether a sensor holds a result. The functions keep their own copies of the pointers, so
// sensorManager and calibrationDb are copied and not moved: a move in one argument could leave
// another with an empty pointer.
TurbCalibrationManager::TurbCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                               SensorManagerPtr sensorManager,
                                               std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                               TurbTiming timing, std::string pendingResultsDirectory)
    : KeptResultsKindManager(
          calibrationDb, std::move(actingUser),
          [=](const TurbKind::InitRequest&) {
              // Each call makes a new machine, and the request has no influence on it.
              return std::make_shared<TurbCalibrationStateMachine>(sensorManager, calibrationDb, timing);
          },
          std::make_shared<sensor::PendingCalibrationResults>(std::move(pendingResultsDirectory), proto::korvane::ds::calibration::kTurbidity),
          [sensorManager](cal::CalibrationResult& result) {
              return TurbCalibrationStateMachine::sensorHolds(*sensorManager, result);
          }),
      settingsDb(std::move(settingsDb)),
      sensorManager(sensorManager) {}

void TurbCalibrationManager::GetTurbCalibrationSetting(turbpb::TurbCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetTurbCalibrationSetting(&response);
}

void TurbCalibrationManager::GetAllVersionsOfTurbCalibrationSetting(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetAllVersionsOfTurbCalibrationSetting(&response);
}

void TurbCalibrationManager::GetASpecificVersionOfTurbCalibrationSetting(
    const UniqueID& request, turbpb::TurbCalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetASpecificVersionOfTurbCalibrationSetting(request, &response);
}

void TurbCalibrationManager::UpdateTurbCalibrationSetting(const turbpb::TurbCalibrationSetting& request,
                                                          CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Comes before any database access. On refusal the check has been given the response's status
    // to fill in, and nothing is counted or stored.
    if (!calib::actingUserMay(*actingUser, request.header().editedbyuseruuid(), constants::PERMISSION_CAL_SETTINGS_NAME,
                              *response.mutable_status())) {
        return;
    }
    // A missing count is an error, but a count of zero is valid and leads to version "1".
    const auto count = settingsDb->GetTurbCalibrationSettingVersionCount();
    if (!count) {
        const std::string text = "Unable to generate a new version number of turb calibration setting.";
        logging::logWarning() << text;
        dblayer::setStatusError(response.mutable_status(), text, 500, "");
        return;
    }
    turbpb::TurbCalibrationSetting setting = request;
    // The version in the request is overwritten: with 4 versions stored the new one is "5". The
    // lock spans count and update, so two updates through this manager cannot take the same
    // number.
    setting.mutable_header()->set_version(std::to_string(*count + 1));
    setting.mutable_header()->set_editedatts(calib::currentTimeText());
    settingsDb->UpdateTurbCalibrationSetting(setting, &response, QUuid::createUuid());
}

// Adds the step index and the current standard value of the machine's run to the status. It takes
// no lock itself.
void TurbCalibrationManager::addStatusDetails(const TurbCalibrationStateMachine& machine,
                                              turbpb::TurbCalibrationStatusResponse& response) const {
    const auto run = machine.getContext();
    response.set_calib_step(run->getStepIndex());
    response.set_calib_value(run->getCurrentStandardValue());
}

void TurbCalibrationManager::ResetToDefaultTurbCalibrationResult(const CalibrationResult& request,
                                                                 RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Set first so that each early return below reports a failure; those returns only log the
    // reason.
    response.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(request.device_id());
    if (!sensor) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult GetSensors error!";
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::kTurbidity) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult not Turbidity sensor!";
        return;
    }
    // The reported type alone is not enough: the object must also be of the turbidity class, which
    // has the call used below.
    const auto turbiditySensor = std::dynamic_pointer_cast<vex::VexTurbiditySensor>(sensor);
    if (!turbiditySensor) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult TurbSensor null!";
        return;
    }
    // Only the time and the two flags are set; the other fields keep the initial values of the
    // record.
    tessaro::vex::dto::TurbCalibrationDetailsDto details;
    details.completedAt = calib::currentTimeText();
    details.bDefault = true;
    details.bValid = true;
    // Success depends on the sensor's answer alone. This method stores nothing in either database.
    response.set_successfull(turbiditySensor->SetTurbiditySensorCalibrationDetails(details) ==
                             vex::VexApiStatus::kSuccess);
}

}  // namespace korvane::turbcal
