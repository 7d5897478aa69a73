#include "RalvikCalibrationStateMachine.h"

#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"

#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {
const std::string kStepFailed = "BOD Calibration step failed: ";
const std::string kCancelFailed = "BOD Calibration cancel failed: Failed to cancel calibration.";
}  // namespace

void RalvikCalibrationStateMachine::retire() {
    const StateId state = getCurrentState();
    O2CalibrationStateMachine::retire();
    if (state == cal::kIdle || calib::CalibrationState::isEndState(state)) return;
    if (!closeOpenCalibration(*context)) logging::logError() << logPrefix() << kCancelFailed;
}

void RalvikCalibrationStateMachine::fail(O2CalStateMachineContext& run, const StepRun& step, StateId target,
                                         Status status, const std::string& message) {
    // A cancelled or replaced run keeps the status it ended with.
    if (step.cancelled()) return;
    setStatusAndTransitionAsync(run, target, status, message, step.generation);
}

void RalvikCalibrationStateMachine::reportProbeError(O2CalStateMachineContext& run, const StepRun& step,
                                                     StateId target, const std::string& error) {
    Status status = cal::kFailed_InternalError;
    if (error == "invalid cal point") {
        status = cal::kCalib_Failed_WrongBuffer;
    } else if (error == "accept failed") {
        status = cal::kFailed_ToPersistData;
    } else if (error == "user canceled") {
        target = cal::kCancelled;
    }
    fail(run, step, target, status, kStepFailed + error);
}

bool RalvikCalibrationStateMachine::closeOpenCalibration(O2CalStateMachineContext& run) {
    const auto probe = run.getBodSensor();
    if (!probe) return true;
    if (probe->BodDoCancel() == vex::VexApiStatus::kSuccess) return true;
    // The sensor manager refuses to cancel when no calibration is open.
    dto::BodCalibStatusDto status;
    return probe->GetBodCalibrationStatus(status) == vex::VexApiStatus::kSuccess && status.state == "IDLE";
}

void RalvikCalibrationStateMachine::State_Initialized_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "BOD Calibration Initialization failed: Invalid context.");
        return;
    }
    initialize(*run);
}

void RalvikCalibrationStateMachine::initialize(O2CalStateMachineContext& run) {
    auto failInit = [&](Status status, const std::string& message) {
        setStatusAndTransitionAsync(run, cal::kFailed, status, message);
    };
    const auto request = unpackInitRequest<o2pb::O2CalibrationInitRequest>(run, "BOD Calibration");
    if (!request) return;
    const vex::SensorPtr sensor = sensorManager->GetSensor(request->sensorid());
    if (!sensor) {
        failInit(cal::kFailed_SensorNotFound, "BOD Calibration Initialization failed: Sensor not found.");
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Bod) {
        failInit(cal::kFailed_InvalidSensorType, "BOD Calibration Initialization failed: Sensor is not BOD sensor.");
        return;
    }
    const auto probe = std::dynamic_pointer_cast<vex::VexBodSensor>(sensor);
    if (!probe) {
        failInit(cal::kFailed_InvalidSensorType,
                 "BOD Calibration initialization failed: Sensor is not BOD sensor. (Type Cast Failed)");
        return;
    }
    auto settings = std::make_shared<dto::BodRuntimeSettingsDto>();
    if (probe->FetchBodRuntimeSettings(*settings) != vex::VexApiStatus::kSuccess) {
        failInit(cal::kFailed_SensorCommunication,
                 "BOD Calibration initialization failed: Failed to fetch sensor settings.");
        return;
    }
    run.setBodSensor(probe);
    run.setInitRequest(request);
    run.setBodRuntimeSettings(settings);
    run.clearStatus();
}

void RalvikCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "BOD Calibration failed: Invalid context. (determining next step)");
        return;
    }
    run->clearStatus();
    if (run->isAllStepsDone()) {
        TransitionToAsync(cal::kResultReady);
        return;
    }
    run->setAllStepsDone(true);
    TransitionToAsync(cal::kCalibrating_StepInProgress);
}

void RalvikCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(ContextPtr base) {
    if (const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base)) {
        // A repeated point makes a new calibration: it has to be accepted and awaited again.
        run->setResultSentToSensor(false);
        run->setSensorCalibrationIdle(false);
    }
    O2CalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(std::move(base));
}

bool RalvikCalibrationStateMachine::checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) {
    if (run.getBodSensor()->GetAvailability() == 1) return true;
    fail(run, step, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
         kStepFailed + "Sensor is not connected.");
    return false;
}

bool RalvikCalibrationStateMachine::checkSensorCommunication(O2CalStateMachineContext& run, const StepRun& step) {
    const vex::VexApiStatus refreshed = run.getBodSensor()->refreshLiveData();
    if (refreshed == vex::VexApiStatus::kSuccess) return true;
    run.setSensorCommErrorCode(static_cast<std::int32_t>(refreshed));
    fail(run, step, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
         kStepFailed + "Sensor communication failed.");
    return false;
}

void RalvikCalibrationStateMachine::executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) {
    const auto probe = run.getBodSensor();
    run.clearStatus();
    if (!closeOpenCalibration(run)) {
        fail(run, step, cal::kFailed, cal::kFailed_SensorCommunication, kCancelFailed);
        return;
    }
    const auto request = run.getInitRequest();
    const double standardValue = request->o2calibrationsetting().zero_cal() ? 0.0 : 100.0;
    if (probe->BodDoCalPoint(1, standardValue) != vex::VexApiStatus::kSuccess) {
        probe->BodDoCancel();
        fail(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
             "BOD Calibration start failed: Failed to start calibration point.");
        return;
    }
    for (int poll = 1;; ++poll) {
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        if (!checkSensorCommunication(run, step)) return;
        dto::BodCalibStatusDto status;
        if (probe->GetBodCalibrationStatus(status) != vex::VexApiStatus::kSuccess) {
            fail(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
                 "BOD Calibration status fetch failed: Failed to fetch calibration status.");
            return;
        }
        if (status.state == "CAL_ERROR") {
            reportProbeError(run, step, cal::kCalibrating_StepFailed, status.error);
            return;
        }
        if (status.state == "CALPOINT_DONE") {
            if (step.cancelled()) return;
            logging::logDebug() << "RalvikCalibrationStateMachine: BOD Calibration executor completed..";
            run.setStatus(cal::kCalib_Step_Completed, "BOD Calibration step completed");
            TransitionToAsync(run.isAllStepsDone() ? cal::kCalibrating_CalibrationCompleted
                                                   : cal::kCalibrating_StepCompleted,
                              step.generation);
            return;
        }
        if (poll >= timing.bodMaxPolls) {
            fail(run, step, cal::kCalibrating_StepFailed, cal::kFailed_InternalError, kStepFailed + "Auto read timout.");
            return;
        }
        std::this_thread::sleep_until(started + timing.bodPollInterval);
    }
}

void RalvikCalibrationStateMachine::State_ResultReady_EnterCb(ContextPtr base) {
    if (!std::dynamic_pointer_cast<O2CalStateMachineContext>(base)) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError, kStepFailed + "Invalid context.");
    }
}

void RalvikCalibrationStateMachine::State_Canceled_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        logging::logError() << logPrefix() << "BOD Calibration cancel: Invalid context.";
        return;
    }
    // An idle wait still running belongs to the run that ends here.
    run->cancelStepTask();
    if (!run->getBodSensor()) {
        logging::logError() << logPrefix() << "BOD Calibration cancel: Sensor not found.";
        return;
    }
    if (!closeOpenCalibration(*run)) {
        setStatusAndTransitionAsync(*run, cal::kFailed, cal::kFailed_SensorCommunication, kCancelFailed);
    }
}

}  // namespace korvane::o2cal
