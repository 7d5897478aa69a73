#include "TurbCalibrationStateMachine.h"

#include "sensors/CalibrationDetailsConversions.h"

#include "dto/CalibrationRecords.h"

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {
const std::string kTransferFailed = "Turbidity Calibration result transferring failed: ";
const std::string kCurrentCalibration = "currentCal";

// Outcomes of the sensor's idle wait.
enum IdleOutcome { kIdle = 0, kCalibrationError = 1, kStatusReadFailed = 2, kTimedOut = 3, kCancelled = 4 };
}  // namespace

void TurbCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(TurbCalStateMachineContext& run) {
    transferThroughIdleSensor(
        run, [&] { return acceptOnSensor(run); }, [this](const StepRun& step) { waitForSensorIdleTask(step); },
        [&] { return storeNewCalibration(run); }, kTransferFailed, "No thread available to wait for sensor idle.");
}

// Notes the sensor's current calibration, then orders the accept that stores a new one.
bool TurbCalibrationStateMachine::acceptOnSensor(TurbCalStateMachineContext& run) {
    const auto sensor = run.getSensor();
    dto::TurbCalibrationDetailsDto current;
    vex::VexApiStatus code = sensor->FetchTurbiditySensorCalibrationDetails(kCurrentCalibration, current);
    if (code == vex::VexApiStatus::kSuccess) {
        run.setPreviousSensorCalibrationId(current.calId.value_or(""));
    } else if (code == vex::VexApiStatus::kSensorNotFound) {
        run.setPreviousSensorCalibrationId("");
    } else {
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch the current calibration.",
                     code);
        return false;
    }
    return sentToSensor(run, sensor->SetTurbiditySensorCalibrationDetails(acceptRecord<dto::TurbCalibrationDetailsDto>(run)),
                        kTransferFailed + "Failed to set calibration details to sensor.");
}

// Reads the calibration the accept created and stores it; the one noted before never counts.
bool TurbCalibrationStateMachine::storeNewCalibration(TurbCalStateMachineContext& run) {
    dto::TurbCalibrationDetailsDto details;
    const vex::VexApiStatus code = run.getSensor()->FetchTurbiditySensorCalibrationDetails(kCurrentCalibration, details);
    const std::string calId = details.calId.value_or("");
    if (code != vex::VexApiStatus::kSuccess || calId.empty()) {
        // A record without an id is the sensor's answer: its code (success) becomes the last sensor error.
        run.setSensorCommErrorCode(static_cast<std::int32_t>(code));
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch the current calibration.",
                     code);
        return false;
    }
    if (!isNewSensorCalibration(run, calId, kTransferFailed)) return false;
    const auto request = run.getInitRequest();
    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request->user_id(), calib::currentTimeText());
    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->calibration_settings_id());
    result->set_calib_type(cal::kTurbidity);
    result->set_methodname("Turbidity Calibration");
    result->set_username(request->username());
    result->set_sensor_calibration_internal_id(calId);
    result->mutable_calib_data()->PackFrom(sensor::toTurbidityCalibrationResultInfo(details, calId));
    return storeResult(run, result, kTransferFailed + "Failed to persist calibration result in DB.");
}

void TurbCalibrationStateMachine::waitForSensorIdleTask(const StepRun& step) {
    const auto run = getContext();
    std::string errorText;
    vex::VexApiStatus code = vex::VexApiStatus::kSuccess;
    const int outcome = run->getSensor()->WaitForCalibrationIdle(timing.idleTimeout.count(), timing.pollInterval.count(),
                                                                 step.cancelled, errorText, &code);
    if (step.cancelled()) return;
    switch (outcome) {
        case kIdle:
            run->setSensorCalibrationIdle(true);
            TransitionToAsync(cal::kTransferring_TransferringResult, step.generation);
            return;
        case kCalibrationError:
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_InternalError,
                                        kTransferFailed + errorText, step.generation);
            return;
        case kStatusReadFailed:
            run->setSensorCommErrorCode(static_cast<std::int32_t>(code));
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                                        kTransferFailed + "Failed to fetch calibration status while waiting for idle.",
                                        step.generation);
            return;
        case kTimedOut:
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                                        kTransferFailed + "Sensor did not reach idle state within timeout.",
                                        step.generation);
            return;
        default:
            return;
    }
}

}  // namespace korvane::turbcal
