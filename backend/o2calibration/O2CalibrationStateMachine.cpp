#include "O2CalibrationStateMachine.h"

#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "dto/LiveDataRecords.h"
#include "dto/RuntimeRecords.h"
#include "constants/CalibrationNames.h"

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

O2CalibrationStateMachine::O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     O2StepTiming timing)
    : O2CalibrationStateMachine(std::move(sensorManager), std::move(calibrationDb), timing,
                                {"O2 Calibration", constants::O2_CALIB_STATE_MACHINE_LOG_PREFIX}) {}

O2CalibrationStateMachine::O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     O2StepTiming timing, calib::KindTexts texts)
    : KindStateMachine(std::move(sensorManager), std::move(calibrationDb), std::move(texts)), timing(timing) {}

std::optional<O2CalibrationStateMachine::InitData> O2CalibrationStateMachine::readInitData(O2CalStateMachineContext& run) {
    InitData init;
    init.request = readInitRequest(run);
    if (!init.request) return std::nullopt;
    init.sensor = findSensor<vex::VexLyrSensor>(run, init.request->sensorid(), vex::SensorType::kLyr, "LYR", "LYR");
    if (!init.sensor) return std::nullopt;
    init.settings = std::make_shared<dto::LyrRuntimeSettingsDto>();
    if (init.sensor->FetchLyrRuntimeSettings(*init.settings) != vex::VexApiStatus::kSuccess) {
        failInitialization(run, cal::kFailed_SensorCommunication,
                           texts.name + " initialization failed: Failed to fetch sensor settings.");
        return std::nullopt;
    }
    return init;
}

void O2CalibrationStateMachine::State_Initialized_EnterCb(O2CalStateMachineContext& run) {
    const auto init = readInitData(run);
    if (!init) return;
    const o2pb::O2CalibrationSetting& setting = init->request->o2calibrationsetting();
    std::shared_ptr<vex::LyrCalibrationExecutor> executor;
    if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_DOSAT) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f);
    } else if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_ADJUST) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f, true, static_cast<float>(setting.referencevalue()));
    } else {
        failInitialization(run, cal::kFailed_InvalidCalibrationSetting,
                           "O2 Calibration initialization failed: Unknown calibration procedure.");
        return;
    }
    const auto saved = settingsToRestore(run, init->request->sensorid(), init->settings);
    if (!saved) return;
    run.setSensor(init->sensor);
    run.setExecutor(executor);
    run.setInitRequest(init->request);
    run.setRuntimeSettings(saved);
    run.clearStatus();
}

std::shared_ptr<const dto::LyrRuntimeSettingsDto> O2CalibrationStateMachine::settingsToRestore(
    O2CalStateMachineContext& run, const std::string& sensorId, const std::shared_ptr<dto::LyrRuntimeSettingsDto>& read) {
    if (!savedSettingsStore) return read;
    if (auto left = savedSettingsStore->load(sensorId)) {
        if (left->capSerial == read->capSerial) {
            logging::logWarning() << logPrefix() << "Keeping the settings a cut calibration left to restore on "
                                  << sensorId << " (slopeAdjust " << left->slopeAdjust << ", t90 " << left->t90 << ").";
            keptOnDisk = true;
            return std::make_shared<const dto::LyrRuntimeSettingsDto>(*left);
        }
        logging::logWarning() << logPrefix() << "The cap of " << sensorId
                              << " changed since a cut calibration: its kept settings are dropped.";
    }
    if (!savedSettingsStore->save(sensorId, *read)) {
        failInitialization(run, cal::kFailed_InternalError,
                           texts.name + " initialization failed: Failed to keep the sensor settings.");
        return nullptr;
    }
    keptOnDisk = true;
    return read;
}

void O2CalibrationStateMachine::dropKeptSettings(O2CalStateMachineContext& run) {
    if (!keptOnDisk.exchange(false)) return;
    if (const auto request = run.getInitRequest()) savedSettingsStore->remove(request->sensorid());
}

bool O2CalibrationStateMachine::keepsSavedSettingsOf(const std::string& sensorId) const {
    if (!keptOnDisk) return false;
    const auto request = context->getInitRequest();
    if (!request || request->sensorid() != sensorId) return false;
    const StateId state = getCurrentState();
    return state != cal::kIdle && !calib::CalibrationState::isEndState(state);
}

void O2CalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (checkSensorConnection(*run, step)) executeCalibrationStep(*run, step);
}

bool O2CalibrationStateMachine::restoreSavedSettings(O2CalStateMachineContext& run, bool runEnds) {
    const auto saved = run.getRuntimeSettings();
    const auto sensor = run.getSensor();
    if (!saved || !sensor) return true;
    std::lock_guard<std::mutex> guard(sensorWrites);
    if (sensor->SetLyrRuntimeSettings(*saved) != vex::VexApiStatus::kSuccess) return false;
    if (runEnds) dropKeptSettings(run);
    return true;
}

vex::VexApiStatus O2CalibrationStateMachine::writeStepSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                               const dto::LyrRuntimeSettingsDto& settings) {
    std::lock_guard<std::mutex> guard(sensorWrites);
    if (step.cancelled()) return vex::VexApiStatus::kFailed;
    return run.getSensor()->SetLyrRuntimeSettings(settings);
}

namespace {
constexpr const char* kCancelRestoreFailed = "O2 Calibration cancelled: Failed to reset sensor settings.";
}

void O2CalibrationStateMachine::State_Calibrating_StepFailed_EnterCb(O2CalStateMachineContext& run) {
    // The step can be repeated: what is kept on disk stays until the run ends.
    if (!restoreSavedSettings(run, false)) {
        logging::logError() << logPrefix()
                            << "O2 Calibration step failed: Failed to restore sensor settings. (VEX Manager communication error)";
    }
}

void O2CalibrationStateMachine::State_Failed_EnterCb(O2CalStateMachineContext& run) {
    if (!restoreSavedSettings(run, true)) {
        logging::logError() << logPrefix()
                            << "O2 Calibration failed: Failed to restore sensor settings.(VEX Manager communication error)";
    }
}

void O2CalibrationStateMachine::State_Canceled_EnterCb(O2CalStateMachineContext& run) {
    if (!restoreSavedSettings(run, true)) logging::logError() << logPrefix() << kCancelRestoreFailed;
}

void O2CalibrationStateMachine::endReplacedRun(O2CalStateMachineContext& run) {
    if (!restoreSavedSettings(run, true)) logging::logError() << logPrefix() << kCancelRestoreFailed;
}

}  // namespace korvane::o2cal
