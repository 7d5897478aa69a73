/*
 * Takes a BOD probe through one calibration point and turns its answers into states of the run.
 * Initialization puts the probe, the request and the probe's settings into the run context; the
 * step reads the probe and request back from there, orders the point and polls until the probe
 * reports CALPOINT_DONE or CAL_ERROR, the step is cancelled, a call fails or the polls run out.
 * Failures leave the step through failStep, completion through TransitionToAsync. Step start,
 * cancel and the replacement of a run share closeOpenCalibration, which closes whatever
 * calibration is open on the probe.
 */
#include "RalvikCalibrationStateMachine.h"

#include "constants/CalibrationNames.h"

#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"

#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {
const std::string kCancelFailed = "BOD Calibration cancel failed: Failed to cancel calibration.";
}  // namespace

RalvikCalibrationStateMachine::RalvikCalibrationStateMachine(SensorManagerPtr sensorManager,
                                                             CalibrationDbPtr calibrationDb, O2StepTiming timing)
    : O2CalibrationStateMachine(std::move(sensorManager), std::move(calibrationDb), timing,
                                {"BOD Calibration", constants::O2_CALIB_STATE_MACHINE_LOG_PREFIX}) {}

void RalvikCalibrationStateMachine::endReplacedRun(O2CalStateMachineContext& run) {
    O2CalibrationStateMachine::endReplacedRun(run);
    // A probe that cannot be closed is only logged here: the run is being replaced, so it gets no
    // new status or transition.
    if (!closeOpenCalibration(run)) logging::logError() << logPrefix() << kCancelFailed;
}

void RalvikCalibrationStateMachine::reportProbeError(O2CalStateMachineContext& run, const StepRun& step,
                                                     StateId target, const std::string& error) {
    // Texts are compared exactly; one that matches no branch keeps this status and the caller's
    // target.
    Status status = cal::kFailed_InternalError;
    if (error == "invalid cal point") {
        status = cal::kCalib_Failed_WrongBuffer;
    } else if (error == "accept failed") {
        status = cal::kFailed_ToPersistData;
    } else if (error == "user canceled") {
        // A cancel reported by the probe overrides the caller's target: the poll loop passes
        // kCalibrating_StepFailed, the run goes to kCancelled.
        target = cal::kCancelled;
    }
    failStep(run, step, target, status, texts.stepFailed() + error);
}

bool RalvikCalibrationStateMachine::closeOpenCalibration(O2CalStateMachineContext& run) {
    const auto probe = run.getBodSensor();
    // No probe in the run means nothing was opened through it, so this counts as closed.
    if (!probe) return true;
    if (probe->BodDoCancel() == vex::VexApiStatus::kSuccess) return true;
    // The sensor manager refuses to cancel when no calibration is open.
    dto::BodCalibStatusDto status;
    // A status that cannot be read counts as not closed, just like a state other than IDLE.
    return probe->GetBodCalibrationStatus(status) == vex::VexApiStatus::kSuccess && status.state == "IDLE";
}

void RalvikCalibrationStateMachine::State_Initialized_EnterCb(O2CalStateMachineContext& run) {
    const auto request = readInitRequest(run);
    if (!request) return;
    const auto probe = findSensor<vex::VexBodSensor>(run, request->sensorid(), vex::SensorType::kBod, "BOD", "BOD");
    if (!probe) return;
    auto settings = std::make_shared<dto::BodRuntimeSettingsDto>();
    if (probe->FetchBodRuntimeSettings(*settings) != vex::VexApiStatus::kSuccess) {
        failInitialization(run, cal::kFailed_SensorCommunication,
                           "BOD Calibration initialization failed: Failed to fetch sensor settings.");
        return;
    }
    // The context is filled only once request, probe and settings have all been obtained, so none
    // of the early returns above leaves a part of them set.
    run.setBodSensor(probe);
    run.setInitRequest(request);
    run.setBodRuntimeSettings(settings);
    run.clearStatus();
}

void RalvikCalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(O2CalStateMachineContext& run) {
    // Both flags are cleared ahead of the base entry, so that nothing it starts can see the values
    // of the previous pass.
    run.setResultSentToSensor(false);
    run.setSensorCalibrationIdle(false);
    O2CalibrationStateMachine::State_Calibrating_StepInProgress_EnterCb(run);
}

bool RalvikCalibrationStateMachine::checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) {
    // Needs the probe stored at initialization, as there is no null check; an availability other
    // than 1 fails the step.
    if (run.getBodSensor()->GetAvailability() == 1) return true;
    failStep(run, step, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
         texts.stepFailed() + "Sensor is not connected.");
    return false;
}

bool RalvikCalibrationStateMachine::checkSensorCommunication(O2CalStateMachineContext& run, const StepRun& step) {
    const vex::VexApiStatus refreshed = run.getBodSensor()->refreshLiveData();
    if (refreshed == vex::VexApiStatus::kSuccess) return true;
    // The raw code is stored before failStep, so it is already in the run when the failure is
    // acted on.
    run.setSensorCommErrorCode(static_cast<std::int32_t>(refreshed));
    failStep(run, step, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
         texts.stepFailed() + "Sensor communication failed.");
    return false;
}

void RalvikCalibrationStateMachine::executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) {
    const auto probe = run.getBodSensor();
    run.clearStatus();
    // Whatever is still open on the probe is closed before a new point is ordered. If that fails,
    // the run goes to kFailed, not to kCalibrating_StepFailed as with a probe error.
    if (!closeOpenCalibration(run)) {
        failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication, kCancelFailed);
        return;
    }
    const auto request = run.getInitRequest();
    const double standardValue = request->o2calibrationsetting().zero_cal() ? 0.0 : 100.0;
    if (probe->BodDoCalPoint(1, standardValue) != vex::VexApiStatus::kSuccess) {
        // A failed order does not prove that the probe opened nothing, so a cancel follows; its
        // result is not looked at, since the step fails either way.
        probe->BodDoCancel();
        failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
             "BOD Calibration start failed: Failed to start calibration point.");
        return;
    }
    // The limit is checked after the status has been read: with bodMaxPolls = 3 there are three
    // reads with two waits between them, then the timeout. A limit of 0 still gives one read.
    for (int poll = 1;; ++poll) {
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        if (!checkSensorCommunication(run, step)) return;
        dto::BodCalibStatusDto status;
        if (probe->GetBodCalibrationStatus(status) != vex::VexApiStatus::kSuccess) {
            failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
                 "BOD Calibration status fetch failed: Failed to fetch calibration status.");
            return;
        }
        if (status.state == "CAL_ERROR") {
            reportProbeError(run, step, cal::kCalibrating_StepFailed, status.error);
            return;
        }
        if (status.state == "CALPOINT_DONE") {
            // Asked again because the refresh and the status read take time: a cancel that came in
            // meanwhile must not be followed by a completion.
            if (step.cancelled()) return;
            logging::logDebug() << "RalvikCalibrationStateMachine: BOD Calibration executor completed..";
            run.setStatus(cal::kCalib_Step_Completed, "BOD Calibration step completed");
            TransitionToAsync(run.isAllStepsDone() ? cal::kCalibrating_CalibrationCompleted
                                                   : cal::kCalibrating_StepCompleted,
                              step.generation);
            return;
        }
        if (poll >= timing.bodMaxPolls) {
            failStep(run, step, cal::kCalibrating_StepFailed, cal::kFailed_InternalError, texts.stepFailed() + "Auto read timout.");
            return;
        }
        // Counted from the start of the poll: with an interval of 1000 ms and 300 ms spent on the
        // probe, the wait is 700 ms. After a poll longer than the interval the next one follows at
        // once.
        std::this_thread::sleep_until(started + timing.bodPollInterval);
    }
}

void RalvikCalibrationStateMachine::State_Canceled_EnterCb(O2CalStateMachineContext& run) {
    // An idle wait still running belongs to the run that ends here.
    run.cancelStepTask();
    // Caught here because closeOpenCalibration would report a missing probe as closed and the log
    // entry would be lost.
    if (!run.getBodSensor()) {
        logging::logError() << logPrefix() << "BOD Calibration cancel: Sensor not found.";
        return;
    }
    if (!closeOpenCalibration(run)) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_SensorCommunication, kCancelFailed);
    }
}

}  // namespace korvane::o2cal
