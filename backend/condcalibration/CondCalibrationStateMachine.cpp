#include "condcalibration/CondCalibrationStateMachine.h"

#include "measurement/calibration/CondCalibrationExecutor.h"
#include "sensors/VexSensorManager.h"

#include "logging/Logger.h"

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace vex = core::lib::measurement::vex;

CondCalibrationStateMachine::CondCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                         CondStepTiming timing)
    : CalibrationStateMachine(cal::kIdle),
      context(std::make_shared<CondCalStateMachineContext>(this)),
      sensorManager(std::move(sensorManager)),
      calibrationDb(std::move(calibrationDb)),
      timing(timing) {
    auto bind = [this](void (CondCalibrationStateMachine::*callback)(ContextPtr)) {
        return [this, callback](ContextPtr run) { (this->*callback)(std::move(run)); };
    };
    Hooks hooks;
    hooks.initializedEnter = bind(&CondCalibrationStateMachine::State_Initialized_EnterCb);
    hooks.determiningNextStepEnter = bind(&CondCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb);
    hooks.stepInProgressEnter = bind(&CondCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb);
    hooks.stepInProgressExit = bind(&CondCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb);
    hooks.resultReadyEnter = bind(&CondCalibrationStateMachine::State_ResultReady_EnterCb);
    hooks.transferringEnter = bind(&CondCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb);
    hooks.stepFailedEnter = bind(&CondCalibrationStateMachine::State_CheckContext_EnterCb);
    hooks.failedEnter = bind(&CondCalibrationStateMachine::State_CheckContext_EnterCb);
    hooks.cancelledEnter = bind(&CondCalibrationStateMachine::State_CheckContext_EnterCb);
    buildStates(context, hooks);
}

void CondCalibrationStateMachine::reportFailure(calib::StateMachineContext& run, StateId target, Status status,
                                                const std::string& message) {
    setStatusAndTransitionAsync(run, target, status, message);
}

void CondCalibrationStateMachine::State_Initialized_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<CondCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kFailed, cal::kFailed_InternalError,
                      "Cond Calibration Initialization failed: Invalid context.");
        return;
    }
    initialize(*run);
}

void CondCalibrationStateMachine::initialize(CondCalStateMachineContext& run) {
    const auto events = run.getEvents();
    if (events.empty()) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "Cond Calibration Initialization failed: no init data (event obj) found.");
        return;
    }
    const auto data = events.back()->getData();
    if (!data || !data->has_value()) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "Cond Calibration Initialization failed: no init data (event data value) found.");
        return;
    }
    auto request = std::make_shared<condpb::CondCalibrationInitRequest>();
    if (!data->value().UnpackTo(request.get())) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "Cond Calibration Initialization failed: Failed to unpack init data.");
        return;
    }
    const vex::SensorPtr sensor = sensorManager->GetSensor(request->sensorid());
    if (!sensor) {
        reportFailure(run, cal::kFailed, cal::kFailed_SensorNotFound,
                      "Cond Calibration Initialization failed: Sensor not found.");
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Conductivity) {
        reportFailure(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                      "Cond Calibration Initialization failed: Sensor is not Conductivity sensor.");
        return;
    }
    const auto condSensor = std::dynamic_pointer_cast<vex::VexConductivitySensor>(sensor);
    if (!condSensor) {
        reportFailure(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                      "Cond Calibration initialization failed: Sensor is not Cond sensor. (Type Cast Failed)");
        return;
    }
    const bool automatic =
        request->condcalibrationsetting().calibtype() == condpb::COND_CALIB_AUTO && request->automatic_calib_supported();
    const vex::CondCalibrationLimits limits{request->automatic_calib_supported(), request->default_cell_constant(),
                                            request->min_cell_constant(), request->max_cell_constant()};
    run.setSensor(condSensor);
    run.setExecutor(std::make_shared<vex::CondCalibrationExecutor>(automatic, limits));
    run.setInitRequest(request);
    run.clearStatus();
    run.setAllStepsDone(!automatic);
}

void CondCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<CondCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kFailed, cal::kFailed_InternalError,
                      "Cond Calibration failed: Invalid context. (determining next step)");
        return;
    }
    run->clearStatus();
    if (run->isAllStepsDone()) {
        TransitionToAsync(cal::kCalibrating_CalibrationCompleted);
        return;
    }
    run->setAllStepsDone(true);
    TransitionToAsync(cal::kCalibrating_StepInProgress);
}

void CondCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<CondCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kCalibrating_StepFailed, cal::kFailed_InternalError,
                      "Cond Calibration step failed: Invalid context.");
        return;
    }
    startStepTask(*run, [this](const StepRun& step) { stepInProgressTask(step); }, "Cond Calibration step failed: ");
}

void CondCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb(ContextPtr base) {
    State_CheckContext_EnterCb(base);
    base->cancelStepTask();
}

void CondCalibrationStateMachine::State_CheckContext_EnterCb(ContextPtr base) {
    if (!std::dynamic_pointer_cast<CondCalStateMachineContext>(base)) {
        logging::logError() << logPrefix() << "Cond Calibration step failed: Invalid context.";
    }
}

}  // namespace korvane::condcal
