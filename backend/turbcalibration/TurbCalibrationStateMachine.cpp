#include "TurbCalibrationStateMachine.h"

#include "measurement/calibration/TurbCalibrationExecutor.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {
constexpr int kMaxCalibrationPoints = 4;
}

TurbCalibrationStateMachine::TurbCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                         TurbTiming timing)
    : CalibrationStateMachine(cal::kIdle),
      context(std::make_shared<TurbCalStateMachineContext>(this)),
      sensorManager(std::move(sensorManager)),
      calibrationDb(std::move(calibrationDb)),
      timing(timing) {
    auto bind = [this](void (TurbCalibrationStateMachine::*callback)(ContextPtr)) {
        return [this, callback](ContextPtr run) { (this->*callback)(std::move(run)); };
    };
    Hooks hooks;
    hooks.initializedEnter = bind(&TurbCalibrationStateMachine::State_Initialized_EnterCb);
    hooks.determiningNextStepEnter = bind(&TurbCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb);
    hooks.stepInProgressEnter = bind(&TurbCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb);
    hooks.stepInProgressExit = bind(&TurbCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb);
    hooks.resultReadyEnter = bind(&TurbCalibrationStateMachine::State_ResultReady_EnterCb);
    hooks.transferringEnter = bind(&TurbCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb);
    hooks.stepFailedEnter = bind(&TurbCalibrationStateMachine::State_CancelSensorCalibration_EnterCb);
    hooks.failedEnter = bind(&TurbCalibrationStateMachine::State_CancelSensorCalibration_EnterCb);
    hooks.cancelledEnter = bind(&TurbCalibrationStateMachine::State_CancelSensorCalibration_EnterCb);
    buildStates(context, hooks);
}

void TurbCalibrationStateMachine::retire() {
    const StateId state = getCurrentState();
    CalibrationStateMachine::retire();
    if (state != cal::kIdle && !calib::CalibrationState::isEndState(state)) cancelSensorCalibration(*context);
}

void TurbCalibrationStateMachine::State_Initialized_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<TurbCalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "Turbidity Calibration Initialization failed: Invalid context.");
        return;
    }
    initialize(*run);
}

void TurbCalibrationStateMachine::initialize(TurbCalStateMachineContext& run) {
    auto failInit = [&](Status status, const std::string& reason) {
        setStatusAndTransitionAsync(run, cal::kFailed, status, reason);
    };
    const auto request = unpackInitRequest<proto::korvane::ds::turbcal::TurbCalibrationInitRequest>(
        run, "Turbidity Calibration");
    if (!request) return;
    if (request->calibrationpoints() < 1 || request->calibrationpoints() > kMaxCalibrationPoints) {
        failInit(cal::kFailed_CalibInitalization,
                 "Turbidity Calibration Initialization failed: Invalid number of calibration points.");
        return;
    }
    const vex::SensorPtr sensor = sensorManager->GetSensor(request->sensorid());
    if (!sensor) {
        failInit(cal::kFailed_SensorNotFound, "Turbidity Calibration Initialization failed: Sensor not found.");
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Turbidity) {
        failInit(cal::kFailed_InvalidSensorType, "Turbidity Calibration Initialization failed: Sensor is not Turbidity sensor.");
        return;
    }
    const auto turbiditySensor = std::dynamic_pointer_cast<vex::VexTurbiditySensor>(sensor);
    if (!turbiditySensor) {
        failInit(cal::kFailed_InvalidSensorType,
                 "Turbidity Calibration initialization failed: Sensor is not Turbidity sensor. (Type Cast Failed)");
        return;
    }
    run.setSensor(turbiditySensor);
    run.setExecutor(std::make_shared<vex::TurbCalibrationExecutor>(request->calibrationpoints()));
    run.setInitRequest(request);
    run.clearStatus();
    run.resetStepIndex();
}

void TurbCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<TurbCalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "Turbidity Calibration failed: Invalid context. (determining next step)");
        return;
    }
    run->clearStatus();
    if (run->isAllStepsDone()) {
        TransitionToAsync(cal::kCalibrating_CalibrationCompleted);
        return;
    }
    run->advanceStep();
    TransitionToAsync(cal::kCalibrating_StepInProgress);
}

void TurbCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<TurbCalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "Turbidity Calibration step failed: Invalid context.");
        return;
    }
    startStepTask(*run, [this](const StepRun& step) { stepInProgressTask(step); }, "Turbidity Calibration step failed: ");
}

void TurbCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb(ContextPtr base) {
    if (!std::dynamic_pointer_cast<TurbCalStateMachineContext>(base)) {
        logging::logError() << logPrefix() << "Turbidity Calibration step failed: Invalid context.";
        return;
    }
    base->cancelStepTask();
}

void TurbCalibrationStateMachine::State_ResultReady_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<TurbCalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "Turbidity Calibration step failed: Invalid context.");
        return;
    }
    run->clearStatus();
}

void TurbCalibrationStateMachine::State_CancelSensorCalibration_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<TurbCalStateMachineContext>(base);
    if (!run) {
        logging::logError() << logPrefix() << "Turbidity Calibration step failed: Invalid context.";
        return;
    }
    // An idle wait still running belongs to the run that ends here.
    run->cancelStepTask();
    cancelSensorCalibration(*run);
}

void TurbCalibrationStateMachine::cancelSensorCalibration(TurbCalStateMachineContext& run) {
    const auto sensor = run.getSensor();
    if (sensor && sensor->CancelTurbiditySensorCalibration() == vex::VexApiStatus::kSuccess) {
        logging::logError() << logPrefix() << "Turbidity Calibration step failed.";
    }
}

}  // namespace korvane::turbcal
