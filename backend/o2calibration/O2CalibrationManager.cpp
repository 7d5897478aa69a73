#include "O2CalibrationManager.h"

#include "o2calibration/LyrCheckStateMachine.h"
#include "o2calibration/RalvikCalibrationStateMachine.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbStatus.h"
#include "sensors/VexSensors.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"

#include <QUuid>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;

O2CalibrationManager::O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                           SensorManagerPtr sensorManager,
                                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                           O2StepTiming timing)
    : settingsDb(std::move(settingsDb)),
      calibrationDb(std::move(calibrationDb)),
      sensorManager(std::move(sensorManager)),
      actingUser(std::move(actingUser)),
      timing(timing) {
    stateMachine = createStateMachine(false, false);
}

std::shared_ptr<O2CalibrationStateMachine> O2CalibrationManager::createStateMachine(bool lyrCheck,
                                                                                    bool bodCalibration) const {
    if (bodCalibration) return std::make_shared<RalvikCalibrationStateMachine>(sensorManager, calibrationDb, timing);
    if (lyrCheck) return std::make_shared<LyrCheckStateMachine>(sensorManager, calibrationDb, timing);
    return std::make_shared<O2CalibrationStateMachine>(sensorManager, calibrationDb, timing);
}

void O2CalibrationManager::GetO2CalibrationSetting(o2pb::O2CalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetO2CalibrationSetting(&response);
}

void O2CalibrationManager::GetAllVersionsOfO2CalibrationSetting(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetAllVersionsOfO2CalibrationSetting(&response);
}

void O2CalibrationManager::GetASpecificVersionOfO2CalibrationSetting(const UniqueID& request,
                                                                     o2pb::O2CalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetASpecificVersionOfO2CalibrationSetting(request, &response);
}

void O2CalibrationManager::UpdateO2CalibrationSetting(const o2pb::O2CalibrationSetting& request,
                                                      CreateUpateResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.header().editedbyuseruuid(), constants::PERMISSION_CAL_SETTINGS_NAME,
                              *response.mutable_status())) {
        return;
    }
    const auto count = settingsDb->GetO2CalibrationSettingVersionCount();
    if (!count) {
        logging::logWarning() << "Unable to generate a new version number of o2 calibration setting.";
        dblayer::setStatusError(response.mutable_status(), "Unable to generate a new version number of o2 calibration setting.",
                                500, "");
        return;
    }
    o2pb::O2CalibrationSetting setting = request;
    setting.mutable_header()->set_version(std::to_string(*count + 1));
    setting.mutable_header()->set_editedatts(calib::currentTimeText());
    settingsDb->UpdateO2CalibrationSetting(setting, &response, QUuid::createUuid());
}

void O2CalibrationManager::GetAllO2CalibrationResults(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    calibrationDb->GetAllCalibrationResults(cal::kLyr, &response);
}

void O2CalibrationManager::GetASpecificO2CalibrationResult(const UniqueID& request, GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    cal::CalibrationResult result;
    calibrationDb->GetASpecificCalibrationResult(request, &result, response.mutable_status());
    response.mutable_data()->PackFrom(result);
}

void O2CalibrationManager::GetCurrentO2CalibrationStatus(o2pb::O2CalibrationStatusResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto run = stateMachine->getContext();
    response.mutable_status()->set_successfull(true);
    response.set_current_state(stateMachine->getCurrentState());
    response.set_current_status(run->getStatus());
    response.set_current_status_message(run->getStatusMessage());
    response.set_last_sensor_comm_error_code(
        vex::toInterfaceStatusCode(static_cast<vex::VexApiStatus>(run->getSensorCommErrorCode())));
    const auto request = run->getInitRequest();
    response.set_sensor_id(request ? request->sensorid() : "Unknown");
    const auto settings = run->getRuntimeSettings();
    const auto bodSettings = run->getBodRuntimeSettings();
    response.set_sensor_cap_serial(settings ? settings->capSerial : bodSettings ? bodSettings->capSerial : "Unknown");
}

void O2CalibrationManager::GetCurrentO2CalibrationResult(GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto result = stateMachine->getContext()->getResult();
    if (!result) {
        logging::logDebug() << "O2CalibrationManager::GetCurrentO2CalibrationResult: No result";
        response.mutable_status()->set_successfull(false);
        return;
    }
    response.mutable_data()->PackFrom(*result);
    response.mutable_status()->set_successfull(true);
}

void O2CalibrationManager::InitializeO2Calibration(const o2pb::O2CalibrationInitRequest& request,
                                                   o2pb::O2CalibrationInitResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.user_id(), constants::PERMISSION_START_CAL_NAME,
                              *response.mutable_status())) {
        return;
    }
    prepareRun(request.sensorid(), request.user_id());
    replaceMachine(createStateMachine(request.lyrcheck(), request.bod_calibration()));
    auto variant = std::make_shared<proto::korvane::ds::common::Variant>();
    variant->mutable_value()->PackFrom(request);
    const auto event = std::make_shared<calib::EventData>(cal::kOnInitialize, variant);
    auto status = stateMachine->processEvent(cal::kOnInitialize, event);
    if (status == cal::kEventNotHandled_CurrentStateIsEndState) {
        replaceMachine(createStateMachine(request.lyrcheck(), request.bod_calibration()));
        status = stateMachine->processEvent(cal::kOnInitialize, event);
    }
    calib::setCalibRequestStatus(*response.mutable_status(), status);
}

void O2CalibrationManager::StartO2Calibration(RequestStatus& response) { fireEvent(cal::kOnCalibStart, response); }
void O2CalibrationManager::ExecuteNextO2CalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibExecuteNstep, response);
}
void O2CalibrationManager::RepeatO2CalibrationStep(RequestStatus& response) { fireEvent(cal::kOnCalibRepeatStep, response); }
void O2CalibrationManager::ContinueToNextO2CalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibContinueToNextStep, response);
}
void O2CalibrationManager::GenerateO2CalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnFinalizeAndGenerateCalibResult, response);
}
void O2CalibrationManager::TransferO2CalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnTransferResult, response);
}
void O2CalibrationManager::RetryTransferO2CalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnRetryTransferResult, response);
}
void O2CalibrationManager::CancelO2Calibration(RequestStatus& response) { fireEvent(cal::kOnCancel, response); }

}  // namespace korvane::o2cal
