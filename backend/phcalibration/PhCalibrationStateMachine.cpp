#include "PhCalibrationStateMachine.h"

#include "sensors/VexSensorManager.h"

#include "logging/Logger.h"

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {
constexpr int kMaxCalibrationPoints = 6;
}

PhCalibrationStateMachine::PhCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     TemperatureSource temperatureSource,
                                                     PhCalculatorFactory calculatorFactory, StepTiming timing)
    : CalibrationStateMachine(cal::kIdle),
      context(std::make_shared<PhCalStateMachineContext>(this)),
      sensorManager(std::move(sensorManager)),
      calibrationDb(std::move(calibrationDb)),
      temperatureSource(std::move(temperatureSource)),
      calculatorFactory(std::move(calculatorFactory)),
      timing(timing) {
    auto bind = [this](void (PhCalibrationStateMachine::*callback)(ContextPtr)) {
        return [this, callback](ContextPtr run) { (this->*callback)(std::move(run)); };
    };
    Hooks hooks;
    hooks.initializedEnter = bind(&PhCalibrationStateMachine::State_Initialized_EnterCb);
    hooks.determiningNextStepEnter = bind(&PhCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb);
    hooks.stepInProgressEnter = bind(&PhCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb);
    hooks.stepInProgressExit = bind(&PhCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb);
    hooks.resultReadyEnter = bind(&PhCalibrationStateMachine::State_ResultReady_EnterCb);
    hooks.transferringEnter = bind(&PhCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb);
    hooks.stepFailedEnter = bind(&PhCalibrationStateMachine::State_CheckContext_EnterCb);
    hooks.failedEnter = bind(&PhCalibrationStateMachine::State_CheckContext_EnterCb);
    hooks.cancelledEnter = bind(&PhCalibrationStateMachine::State_CheckContext_EnterCb);
    buildStates(context, hooks);
}

void PhCalibrationStateMachine::reportFailure(calib::StateMachineContext& run, StateId target, Status status,
                                              const std::string& message) {
    setStatusAndTransitionAsync(run, target, status, message);
}

void PhCalibrationStateMachine::State_Initialized_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<PhCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kFailed, cal::kFailed_InternalError,
                      "pH Calibration Initialization failed: Invalid context.");
        return;
    }
    initialize(*run);
}

void PhCalibrationStateMachine::initialize(PhCalStateMachineContext& run) {
    const auto events = run.getEvents();
    if (events.empty()) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "pH Calibration Initialization failed: no init data (event obj) found.");
        return;
    }
    const auto data = events.back()->getData();
    if (!data || !data->has_value()) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "pH Calibration Initialization failed: no init data (event data value) found.");
        return;
    }
    auto request = std::make_shared<proto::korvane::ds::phcal::PhCalibrationInitRequest>();
    if (!data->value().UnpackTo(request.get())) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "pH Calibration Initialization failed: Failed to unpack init data.");
        return;
    }
    if (request->calibrationpoints() < 1 || request->calibrationpoints() > kMaxCalibrationPoints) {
        reportFailure(run, cal::kFailed, cal::kFailed_CalibInitalization,
                      "pH Calibration Initialization failed: Invalid number of calibration points.");
        return;
    }
    const vex::SensorPtr sensor = sensorManager->GetSensor(request->sensorid());
    if (!sensor) {
        reportFailure(run, cal::kFailed, cal::kFailed_SensorNotFound, "pH Calibration Initialization failed: Sensor not found.");
        return;
    }
    if (sensor->GetSensorType() != vex::SensorType::Ph) {
        reportFailure(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                      "pH Calibration Initialization failed: Sensor is not pH sensor.");
        return;
    }
    const auto phSensor = std::dynamic_pointer_cast<vex::VexpHSensor>(sensor);
    if (!phSensor) {
        reportFailure(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                      "pH Calibration initialization failed: Sensor is not pH sensor. (Type Cast Failed)");
        return;
    }
    run.setSensor(phSensor);
    run.setExecutor(calculatorFactory(*request));
    run.setInitRequest(request);
    run.clearStatus();
    run.resetStepIndex();
}

void PhCalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<PhCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kFailed, cal::kFailed_InternalError,
                      "pH Calibration failed: Invalid context. (determining next step)");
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

void PhCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<PhCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kCalibrating_StepFailed, cal::kFailed_InternalError,
                      "pH Calibration step failed: Invalid context.");
        return;
    }
    startStepTask(*run, [this](const StepRun& step) { runStepTask(step); }, "pH Calibration step failed: ");
}

void PhCalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb(ContextPtr base) {
    State_CheckContext_EnterCb(base);
    base->cancelStepTask();
}

void PhCalibrationStateMachine::State_CheckContext_EnterCb(ContextPtr base) {
    if (!std::dynamic_pointer_cast<PhCalStateMachineContext>(base)) {
        logging::logError() << logPrefix() << "pH Calibration step failed: Invalid context.";
    }
}

}  // namespace korvane::phcal
