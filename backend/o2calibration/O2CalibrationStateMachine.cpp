#include "O2CalibrationStateMachine.h"

#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/LiveDataRecords.h"
#include "dto/RuntimeRecords.h"

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

O2CalibrationStateMachine::O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     O2StepTiming timing)
    : CalibrationStateMachine(cal::kIdle),
      context(std::make_shared<O2CalStateMachineContext>(this)),
      sensorManager(std::move(sensorManager)),
      calibrationDb(std::move(calibrationDb)),
      timing(timing) {
    // Bound through the virtual functions, so that a derived machine's override runs.
    auto bind = [this](void (O2CalibrationStateMachine::*callback)(ContextPtr)) {
        return [this, callback](ContextPtr run) { (this->*callback)(std::move(run)); };
    };
    Hooks hooks;
    hooks.initializedEnter = bind(&O2CalibrationStateMachine::State_Initialized_EnterCb);
    hooks.determiningNextStepEnter = bind(&O2CalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb);
    hooks.stepInProgressEnter = bind(&O2CalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb);
    hooks.stepInProgressExit = bind(&O2CalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb);
    hooks.resultReadyEnter = bind(&O2CalibrationStateMachine::State_ResultReady_EnterCb);
    hooks.transferringEnter = bind(&O2CalibrationStateMachine::State_Transferring_TransferringResult_EnterCb);
    hooks.stepFailedEnter = bind(&O2CalibrationStateMachine::State_Calibrating_StepFailed_EnterCb);
    hooks.failedEnter = bind(&O2CalibrationStateMachine::State_Failed_EnterCb);
    hooks.cancelledEnter = bind(&O2CalibrationStateMachine::State_Canceled_EnterCb);
    buildStates(context, hooks);
}

void O2CalibrationStateMachine::retire() {
    const StateId state = getCurrentState();
    CalibrationStateMachine::retire();
    if (state == cal::kIdle || calib::CalibrationState::isEndState(state)) return;
    if (!restoreSavedSettings(*context)) {
        logging::logError() << logPrefix() << "O2 Calibration cancelled: Failed to reset sensor settings.";
    }
}

std::optional<O2CalibrationStateMachine::InitData> O2CalibrationStateMachine::readInitData(O2CalStateMachineContext& run,
                                                                                           const std::string& prefix) {
    InitData init;
    init.request = unpackInitRequest<o2pb::O2CalibrationInitRequest>(run, prefix);
    if (!init.request) return std::nullopt;
    const vex::SensorPtr sensor = sensorManager->GetSensor(init.request->sensorid());
    if (!sensor) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_SensorNotFound,
                                    prefix + " Initialization failed: Sensor not found.");
        return std::nullopt;
    }
    if (sensor->GetSensorType() != vex::SensorType::Oxygen) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                                    prefix + " Initialization failed: Sensor is not LYR sensor.");
        return std::nullopt;
    }
    init.sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensor);
    if (!init.sensor) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_InvalidSensorType,
                                    prefix + " initialization failed: Sensor is not LYR sensor. (Type Cast Failed)");
        return std::nullopt;
    }
    init.settings = std::make_shared<dto::LyrRuntimeSettingsDto>();
    if (init.sensor->FetchLyrRuntimeSettings(*init.settings) != vex::VexApiStatus::kSuccess) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_SensorCommunication,
                                    prefix + " initialization failed: Failed to fetch sensor settings.");
        return std::nullopt;
    }
    return init;
}

void O2CalibrationStateMachine::State_Initialized_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "O2 Calibration Initialization failed: Invalid context.");
        return;
    }
    const auto init = readInitData(*run, "O2 Calibration");
    if (!init) return;
    const o2pb::O2CalibrationSetting& setting = init->request->o2calibrationsetting();
    std::shared_ptr<vex::LyrCalibrationExecutor> executor;
    if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_DOSAT) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f);
    } else if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_ADJUST) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f, true, static_cast<float>(setting.referencevalue()));
    } else {
        setStatusAndTransitionAsync(*run, cal::kFailed, cal::kFailed_InvalidCalibrationSetting,
                                    "O2 Calibration initialization failed: Unknown calibration procedure.");
        return;
    }
    run->setSensor(init->sensor);
    run->setExecutor(executor);
    run->setInitRequest(init->request);
    run->setRuntimeSettings(init->settings);
    run->clearStatus();
}

void O2CalibrationStateMachine::State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kFailed, cal::kFailed_InternalError,
                                    "O2 Calibration failed: Invalid context. (determining next step)");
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

void O2CalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        setStatusAndTransitionAsync(*base, cal::kCalibrating_StepFailed, cal::kFailed_InternalError,
                                    stepFailedPrefix() + "Invalid context.");
        return;
    }
    startStepTask(*run, [this](const StepRun& step) { runStepTask(step); }, stepFailedPrefix());
}

void O2CalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (checkSensorConnection(*run, step)) executeCalibrationStep(*run, step);
}

void O2CalibrationStateMachine::State_Calibrating_StepInProgress_ExitCb(ContextPtr base) {
    if (!std::dynamic_pointer_cast<O2CalStateMachineContext>(base)) {
        logging::logError() << logPrefix() << stepFailedPrefix() << "Invalid context.";
        return;
    }
    base->cancelStepTask();
}

bool O2CalibrationStateMachine::restoreSavedSettings(O2CalStateMachineContext& run) {
    const auto saved = run.getRuntimeSettings();
    const auto sensor = run.getSensor();
    if (!saved || !sensor) return true;
    std::lock_guard<std::mutex> guard(sensorWrites);
    return sensor->SetLyrRuntimeSettings(*saved) == vex::VexApiStatus::kSuccess;
}

vex::VexApiStatus O2CalibrationStateMachine::writeStepSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                               const dto::LyrRuntimeSettingsDto& settings) {
    std::lock_guard<std::mutex> guard(sensorWrites);
    if (step.cancelled()) return vex::VexApiStatus::kFailed;
    return run.getSensor()->SetLyrRuntimeSettings(settings);
}

void O2CalibrationStateMachine::restoreOnEnd(ContextPtr base, const std::string& wrongContext,
                                             const std::string& writeFailed) {
    const auto run = std::dynamic_pointer_cast<O2CalStateMachineContext>(base);
    if (!run) {
        logging::logError() << logPrefix() << wrongContext;
        return;
    }
    if (!restoreSavedSettings(*run)) logging::logError() << logPrefix() << writeFailed;
}

void O2CalibrationStateMachine::State_Calibrating_StepFailed_EnterCb(ContextPtr base) {
    restoreOnEnd(base, "O2 Calibration step failed: Invalid context.",
                 "O2 Calibration step failed: Failed to restore sensor settings. (VEX Manager communication error)");
}

void O2CalibrationStateMachine::State_Failed_EnterCb(ContextPtr base) {
    restoreOnEnd(base, "O2 Calibration failed: Invalid context.",
                 "O2 Calibration failed: Failed to restore sensor settings.(VEX Manager communication error)");
}

void O2CalibrationStateMachine::State_Canceled_EnterCb(ContextPtr base) {
    restoreOnEnd(base, "O2 Calibration cancelled: Invalid context.",
                 "O2 Calibration cancelled: Failed to reset sensor settings.");
}

}  // namespace korvane::o2cal
