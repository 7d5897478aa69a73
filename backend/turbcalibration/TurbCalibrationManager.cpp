#include "TurbCalibrationManager.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbStatus.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

#include "dto/CalibrationRecords.h"

#include <google/protobuf/util/json_util.h>

#include <QUuid>

#include <stdexcept>

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace turbpb = proto::korvane::ds::turbcal;
namespace vex = core::lib::measurement::vex;

namespace {
const std::string kFamily = "Turb";
}

TurbCalibrationManager::TurbCalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                               SensorManagerPtr sensorManager,
                                               std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                               TurbTiming timing)
    : settingsDb(std::move(settingsDb)),
      calibrationDb(std::move(calibrationDb)),
      sensorManager(std::move(sensorManager)),
      actingUser(std::move(actingUser)),
      timing(timing) {
    stateMachine = CreateStateMachine();
}

std::shared_ptr<TurbCalibrationStateMachine> TurbCalibrationManager::CreateStateMachine() {
    auto machine = std::make_shared<TurbCalibrationStateMachine>(sensorManager, calibrationDb, timing);
    machine->resultAddedCallback = [this](const std::string& sensorId) {
        if (resultAddedCallback) resultAddedCallback(sensorId);
    };
    return machine;
}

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
    if (!calib::actingUserMay(*actingUser, request.header().editedbyuseruuid(), constants::PERMISSION_CAL_SETTINGS_NAME,
                              *response.mutable_status())) {
        return;
    }
    const auto count = settingsDb->GetTurbCalibrationSettingVersionCount();
    if (!count) {
        const std::string text = "Unable to generate a new version number of turb calibration setting.";
        logging::logWarning() << text;
        dblayer::setStatusError(response.mutable_status(), text, 500, "");
        return;
    }
    turbpb::TurbCalibrationSetting setting = request;
    setting.mutable_header()->set_version(std::to_string(*count + 1));
    setting.mutable_header()->set_editedatts(calib::currentTimeText());
    settingsDb->UpdateTurbCalibrationSetting(setting, &response, QUuid::createUuid());
}

void TurbCalibrationManager::GetCurrentTurbCalibrationStatus(turbpb::TurbCalibrationStatusResponse& response) {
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
    response.set_calib_step(run->getStepIndex());
    response.set_calib_value(run->getCurrentStandardValue());
}

void TurbCalibrationManager::GetCurrentTurbCalibrationResult(GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto result = stateMachine->getContext()->getResult();
    if (!result) {
        logging::logDebug() << "TurbCalibrationManager::GetCurrentTurbCalibrationResult: No result";
        response.mutable_status()->set_successfull(false);
        return;
    }
    response.mutable_data()->PackFrom(*result);
    response.mutable_status()->set_successfull(true);
}

void TurbCalibrationManager::AddNewTurbCalibrationResult(const turbpb::AddTurbCalibrationResult& request,
                                                         turbpb::TurbCalibrationResultResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string& user = request.header().createdbyuseruuid();
    if (!calib::actingUserMay(*actingUser, user, constants::PERMISSION_START_CAL_NAME, *response.mutable_status())) return;
    proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo info;
    if (!google::protobuf::util::JsonStringToMessage(request.resultjsonstd(), &info).ok()) {
        logging::logWarning() << "AddNewTurbCalibrationResult jsonToProto conversion failed!";
        response.mutable_status()->set_successfull(false);
        return;
    }
    try {
        CalibrationResult result;
        calib::stampNewCalibrationResult(result, user, *calibrationDb, kFamily);
        result.set_calib_type(cal::kTurbidity);
        result.set_methodname("Turbidity Calibration");
        result.set_username(request.username());
        result.set_sample_id("");
        result.set_calib_setting_version_id(request.turbsettingversionuuid());
        result.set_device_id(request.sensor_uniqueid());
        result.set_sensor_calibration_internal_id(request.sensorcalibrationinternalid());
        result.mutable_calib_data()->PackFrom(info);
        RequestStatus status;
        calibrationDb->AddNewCalibrationResult(result, &status);
        *response.mutable_calibrationresult() = result;
        *response.mutable_status() = status;
        if (status.successfull() && resultAddedCallback) resultAddedCallback(request.sensor_uniqueid());
    } catch (const std::runtime_error& e) {
        logging::logWarning() << "AddNewTurbCalibrationResult Caught runtime_error: " << e.what();
    }
}

void TurbCalibrationManager::UpdateTurbCalibrationResult(const CalibrationResult& request,
                                                         turbpb::TurbCalibrationResultResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.header().editedbyuseruuid(), constants::PERMISSION_START_CAL_NAME,
                              *response.mutable_status())) {
        return;
    }
    try {
        CalibrationResult copy = request;
        const std::string versionId = calib::stampNextCalibrationVersion(copy, *calibrationDb, kFamily);
        RequestStatus status;
        calibrationDb->UpdateCalibrationResult(copy, &status);
        *response.mutable_calibrationresult() = request;
        response.mutable_calibrationresult()->mutable_header()->set_itemversionuuid(versionId);
        *response.mutable_status() = status;
    } catch (const std::runtime_error& e) {
        logging::logWarning() << "UpdateTurbCalibrationResult Caught runtime_error: " << e.what();
    }
}

void TurbCalibrationManager::ResetToDefaultTurbCalibrationResult(const CalibrationResult& request,
                                                                 RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    response.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(request.device_id());
    if (!sensor) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult GetSensors error!";
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Turbidity) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult not Turbidity sensor!";
        return;
    }
    const auto turbiditySensor = std::dynamic_pointer_cast<vex::VexTurbiditySensor>(sensor);
    if (!turbiditySensor) {
        logging::logError() << "TurbCalibrationManager::ResetToDefaultTurbCalibrationResult TurbSensor null!";
        return;
    }
    tessaro::vex::dto::TurbCalibrationDetailsDto details;
    details.completedAt = calib::currentTimeText();
    details.bDefault = true;
    details.bValid = true;
    response.set_successfull(turbiditySensor->SetTurbiditySensorCalibrationDetails(details) ==
                             vex::VexApiStatus::kSuccess);
}

void TurbCalibrationManager::InitializeTurbCalibration(const turbpb::TurbCalibrationInitRequest& request,
                                                       turbpb::TurbCalibrationInitResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMay(*actingUser, request.user_id(), constants::PERMISSION_START_CAL_NAME,
                              *response.mutable_status())) {
        return;
    }
    prepareRun(request.sensorid(), request.user_id());
    calib::setCalibRequestStatus(*response.mutable_status(), startRun(CreateStateMachine(), request));
}

void TurbCalibrationManager::StartTurbCalibration(RequestStatus& response) { fireEvent(cal::kOnCalibStart, response); }
void TurbCalibrationManager::ExecuteNextTurbCalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibExecuteNstep, response);
}
void TurbCalibrationManager::RepeatTurbCalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibRepeatStep, response);
}
void TurbCalibrationManager::ContinueToNextTurbCalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibContinueToNextStep, response);
}
void TurbCalibrationManager::GenerateTurbCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnFinalizeAndGenerateCalibResult, response);
}
void TurbCalibrationManager::TransferTurbCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnTransferResult, response);
}
void TurbCalibrationManager::RetryTransferTurbCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnRetryTransferResult, response);
}
void TurbCalibrationManager::CancelTurbCalibration(RequestStatus& response) { fireEvent(cal::kOnCancel, response); }

}  // namespace korvane::turbcal
