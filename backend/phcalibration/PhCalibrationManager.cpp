#include "PhCalibrationManager.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "sensors/VexSensorManager.h"

#include "constants/TimeFormats.h"
#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <google/protobuf/util/json_util.h>

#include <stdexcept>

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;
namespace vex = core::lib::measurement::vex;

namespace {
const std::string kFamily = "pH";
}

PhCalibrationManager::PhCalibrationManager(PhCalibrationDbPtr phCalibrationDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                                           TemperatureSource temperatureSource, PhCalculatorFactory calculatorFactory,
                                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                           PhStepTiming timing)
    : phCalibrationDb(std::move(phCalibrationDb)),
      calibrationDb(std::move(calibrationDb)),
      sensorManager(std::move(sensorManager)),
      temperatureSource(std::move(temperatureSource)),
      calculatorFactory(std::move(calculatorFactory)),
      actingUser(std::move(actingUser)),
      timing(timing) {
    stateMachine = newMachine();
}

std::shared_ptr<PhCalibrationStateMachine> PhCalibrationManager::newMachine() const {
    return std::make_shared<PhCalibrationStateMachine>(sensorManager, calibrationDb, temperatureSource, calculatorFactory,
                                                       timing);
}

void PhCalibrationManager::GetAllPhCalibrationResults(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    calibrationDb->GetAllCalibrationResults(cal::kPh, &response);
}

void PhCalibrationManager::DeletePhCalibrationResult(const UniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    phCalibrationDb->DeletePhCalibrationResult(request, &response);
}

void PhCalibrationManager::GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    CalibrationResult result;
    calibrationDb->GetASpecificCalibrationResult(request, &result, response.mutable_status());
    response.mutable_data()->PackFrom(result);
}

void PhCalibrationManager::AddNewPhCalibrationResult(const phpb::AddPhCalibrationResult& request,
                                                     phpb::PhCalibrationResultResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string& user = request.header().createdbyuseruuid();
    if (!calib::actingUserMayAnswer(*actingUser, user, constants::PERMISSION_START_CAL_NAME, response)) return;
    phpb::PhCalibrationResultInfo info;
    if (!google::protobuf::util::JsonStringToMessage(request.resultjsonstd(), &info).ok()) {
        logging::logWarning() << "AddNewPhCalibrationResult jsonToProto conversion failed!";
        response.mutable_status()->set_successfull(false);
        return;
    }
    try {
        CalibrationResult result;
        auto& header = *result.mutable_header();
        header.set_itemuuid(calib::newUuidText());
        header.set_itemversionuuid(calib::newUuidText());
        header.set_version(calib::GenerateNewVersionOfAnExistingCalibration(header.itemuuid(), *calibrationDb, kFamily));
        const std::string now = calib::currentTimeText();
        header.set_createdatts(now);
        header.set_editedatts(now);
        header.set_createdbyuseruuid(user);
        header.set_editedbyuseruuid(user);
        result.set_calib_type(cal::kPh);
        result.set_methodname(info.payload().bhmkcal() ? "pH HMK Calibration" : "pH Calibration");
        result.set_username(request.username());
        result.set_sample_id("");
        result.set_calib_setting_version_id(request.phsettingversionuuid());
        result.set_device_id(request.sensor_uniqueid());
        result.set_sensor_calibration_internal_id(request.sensorcalibrationinternalid());
        result.mutable_calib_data()->PackFrom(info);
        proto::korvane::ds::status::RequestStatus status;
        calibrationDb->AddNewCalibrationResult(result, &status);
        *response.mutable_calibrationresult() = result;
        *response.mutable_status() = status;
        if (status.successfull() && onCalibrationResultAdded) onCalibrationResultAdded(request.sensor_uniqueid());
    } catch (const std::runtime_error& e) {
        logging::logWarning() << "AddNewPhCalibrationResult Caught runtime_error: " << e.what();
    }
}

void PhCalibrationManager::UpdatePhCalibrationResult(const CalibrationResult& request,
                                                     phpb::PhCalibrationResultResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMayAnswer(*actingUser, request.header().editedbyuseruuid(),
                                    constants::PERMISSION_START_CAL_NAME, response)) {
        return;
    }
    try {
        CalibrationResult copy = request;
        const std::string versionId = calib::newUuidText();
        auto& header = *copy.mutable_header();
        header.set_itemversionuuid(versionId);
        header.set_version(
            calib::GenerateNewVersionOfAnExistingCalibration(request.header().itemuuid(), *calibrationDb, kFamily));
        header.set_editedatts(calib::currentTimeText());
        proto::korvane::ds::status::RequestStatus status;
        calibrationDb->UpdateCalibrationResult(copy, &status);
        *response.mutable_calibrationresult() = request;
        response.mutable_calibrationresult()->mutable_header()->set_itemversionuuid(versionId);
        *response.mutable_status() = status;
    } catch (const std::runtime_error& e) {
        logging::logWarning() << "UpdatePhCalibrationResult Caught runtime_error: " << e.what();
    }
}

void PhCalibrationManager::ResetToDefaultPhCalibrationResult(const phpb::CalibCmdReq& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    response.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(request.uuid());
    if (!sensor) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult GetSensors error!";
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Ph) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult not pH sensor!";
        return;
    }
    const auto phSensor = std::dynamic_pointer_cast<vex::VexpHSensor>(sensor);
    if (!phSensor) {
        logging::logError() << "PhCalibrationManager::ResetToDefaultPhCalibrationResult pHSensor null!";
        return;
    }
    tessaro::vex::dto::PhCalibrationDetailsDto details;
    details.completedAt = utils::getCurrentTimeString("%FT%T%z");
    details.userName = request.currentuser();
    details.device.type = request.device().type();
    details.device.serial_no = request.device().serial_no();
    details.bDefault = true;
    details.bValid = false;
    details.bHmkCal = false;
    details.nQuality = 0;
    details.dSlope = 0;
    details.dOffset = 0;
    response.set_successfull(phSensor->SetpHCalibrationDetails(details) == vex::VexApiStatus::kSuccess);
}

void PhCalibrationManager::GetCurrentPhCalibrationStatus(phpb::PhCalibrationStatusResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto run = stateMachine->getContext();
    response.mutable_status()->set_successfull(true);
    response.set_current_state(stateMachine->getCurrentState());
    response.set_current_status(run->getStatus());
    response.set_current_status_message(run->getStatusMessage());
    response.set_last_sensor_comm_error_code(
        vex::toInterfaceStatusCode(static_cast<vex::VexApiStatus>(run->getSensorCommErrorCode())));
    const auto executor = run->getExecutor();
    if (response.current_status() == cal::kCalib_Step_Completed && executor) {
        const PhCalculatorPoint point = executor->GetLastStep();
        response.set_calib_assumed_value(point.refPh);
        response.set_calib_value(point.rawValue);
    }
    const auto request = run->getInitRequest();
    response.set_sensor_id(request ? request->sensorid() : "Unknown");
}

void PhCalibrationManager::GetCurrentPhCalibrationResult(GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto result = stateMachine->getContext()->getResult();
    if (!result) {
        logging::logDebug() << "PhCalibrationManager::GetCurrentPhCalibrationResult: No result";
        response.mutable_status()->set_successfull(false);
        return;
    }
    response.mutable_data()->PackFrom(*result);
    response.mutable_status()->set_successfull(true);
}

void PhCalibrationManager::InitializePhCalibration(const phpb::PhCalibrationInitRequest& request,
                                                   phpb::PhCalibrationInitResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!calib::actingUserMayAnswer(*actingUser, request.user_id(), constants::PERMISSION_START_CAL_NAME,
                                    response)) {
        return;
    }
    prepareRun(request.sensorid(), request.user_id());
    replaceMachine(newMachine());
    auto variant = std::make_shared<proto::korvane::ds::common::Variant>();
    variant->mutable_value()->PackFrom(request);
    const auto status =
        stateMachine->processEvent(cal::kOnInitialize, std::make_shared<calib::EventData>(cal::kOnInitialize, variant));
    calib::setCalibRequestStatus(*response.mutable_status(), status);
}

void PhCalibrationManager::StartPhCalibration(RequestStatus& response) { fireEvent(cal::kOnCalibStart, response); }
void PhCalibrationManager::ExecuteNextPhCalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibExecuteNstep, response);
}
void PhCalibrationManager::RepeatPhCalibrationStep(RequestStatus& response) { fireEvent(cal::kOnCalibRepeatStep, response); }
void PhCalibrationManager::ContinueToNextPhCalibrationStep(RequestStatus& response) {
    fireEvent(cal::kOnCalibContinueToNextStep, response);
}
void PhCalibrationManager::GeneratePhCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnFinalizeAndGenerateCalibResult, response);
}
void PhCalibrationManager::TransferPhCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnTransferResult, response);
}
void PhCalibrationManager::RetryTransferPhCalibrationResult(RequestStatus& response) {
    fireEvent(cal::kOnRetryTransferResult, response);
}
void PhCalibrationManager::CancelPhCalibration(RequestStatus& response) { fireEvent(cal::kOnCancel, response); }

}  // namespace korvane::phcal
