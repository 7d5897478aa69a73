/*
 * Runs one calibration point on the step task, from readiness check to verdict. Control goes from
 * a live data refresh to the start of the point, then through a poll loop until the sensor reports
 * the point done and a later reading is there to be judged. A helper that returns false has
 * already failed the step, so its caller just returns. A cancelled step returns without setting a
 * status or state of its own.
 */
#include "TurbCalibrationStateMachine.h"

#include "measurement/calibration/TurbCalibrationExecutor.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "calculation/ValueCurrency.h"

#include "dto/CalibrationRecords.h"
#include "dto/LiveDataRecords.h"
#include "dto/RuntimeRecords.h"

#include <cmath>
#include <optional>
#include <thread>

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {

// Matches the sensor's error text exactly; an empty or unknown text ends as an internal error.
cal::Status sensorErrorStatus(const std::string& error) {
    if (error == "invalid cal point") return cal::kCalib_Failed_ValuesOutOfRange;
    if (error == "sensor timeout") return cal::kCalib_Failed_MaxIterationReached;
    return cal::kFailed_InternalError;
}

}  // namespace

bool withinStandardTolerance(double reading, double standard) {
    double tolerance = std::fabs(standard) * 0.1;
    // Without this a standard of 0 would leave an empty interval, and even a reading of exactly 0
    // would be refused.
    if (tolerance == 0.0) tolerance = 10.0;
    return reading > standard - tolerance && reading < standard + tolerance;
}

void TurbCalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (prepareCalibrationStep(*run, step)) runSensorCalibrationPoint(*run, step);
}

bool TurbCalibrationStateMachine::prepareCalibrationStep(TurbCalStateMachineContext& run, const StepRun& step) {
    const auto sensor = run.getSensor();
    const vex::VexApiStatus refreshed = sensor->refreshLiveData();
    run.getExecutor()->Reset();
    // The refresh result is judged here together with the sensor's state; an empty reason means
    // ready.
    const std::string reason = sensorNotReady(run, refreshed, *sensor);
    if (reason.empty()) return true;
    failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication, texts.stepFailed() + reason);
    return false;
}

void TurbCalibrationStateMachine::runSensorCalibrationPoint(TurbCalStateMachineContext& run, const StepRun& step) {
    const auto sensor = run.getSensor();
    run.clearStatus();
    dto::TurbCalibPointDto point;
    point.calPoint = static_cast<std::int32_t>(run.getStepIndex());
    point.standardInNTU = run.getCurrentStandardValue();
    if (sensor->TurbiditySensorDoCalibrationPoint(point) != vex::VexApiStatus::kSuccess) {
        // The result of the cancel is not looked at, since the step fails either way.
        sensor->CancelTurbiditySensorCalibration();
        failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
             "Turbidity Calibration start failed: Failed to start calibration point.");
        return;
    }
    // The sensor manager pauses its readings for the point: the point is judged on a reading it
    // took after the point was seen done.
    std::optional<std::int64_t> pointDoneAtMs;
    // The limit is tested after the status, so a point done on the last poll is still judged. With
    // 199 polls there are 198 waits between them, about 198 s at a period of 1 s.
    for (int poll = 1;; ++poll) {
        if (step.cancelled()) return;
        // Taken before the requests, so their duration counts as part of the poll period.
        const auto started = std::chrono::steady_clock::now();
        if (!refreshSensorLiveData(run, step)) return;
        dto::TurbCalibStatusDto status;
        if (sensor->FetchTurbiditySensorCalibrationStatus(status) != vex::VexApiStatus::kSuccess) {
            failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication,
                 "Turbidity Calibration status fetch failed: Failed to fetch calibration status.");
            return;
        }
        if (status.state == "CAL_ERROR") {
            failStep(run, step, cal::kFailed, sensorErrorStatus(status.error), texts.stepFailed() + status.error);
            return;
        }
        if (status.state == "CALPOINT_DONE") {
            // Set only when the point is first seen done. Moving it on each poll would keep
            // pushing the threshold past the readings that arrive.
            if (!pointDoneAtMs) pointDoneAtMs = calculation::monotonicNowMs();
            std::int64_t after = *pointDoneAtMs;
            std::string why;
            if (const auto live = sensor->TakeCurrentLiveData(after, &why, {{"Turbidity", "FNU", "FNU"}})) {
                run.setStatusMessage({});
                judgePoint(run, step, *live);
                return;
            }
            logging::logDebug() << "TurbCalibrationStateMachine: no reading after the point yet: " << why;
            // Waiting for a reading is no failure, but it uses up the same poll limit as the point
            // itself.
            run.setStatusMessage(texts.waitsForReading(why));
        }
        if (poll >= timing.maxPolls) {
            failStep(run, step, cal::kFailed, cal::kFailed_InternalError, texts.stepFailed() + "Auto read timeout.");
            return;
        }
        // Returns at once when the requests took longer than the period.
        std::this_thread::sleep_until(started + timing.pollInterval);
    }
}

bool TurbCalibrationStateMachine::refreshSensorLiveData(TurbCalStateMachineContext& run, const StepRun& step) {
    const vex::VexApiStatus refreshed = run.getSensor()->refreshLiveData();
    if (refreshed == vex::VexApiStatus::kSuccess) return true;
    run.setSensorCommErrorCode(static_cast<std::int32_t>(refreshed));
    failStep(run, step, cal::kFailed, cal::kFailed_SensorCommunication, texts.stepFailed() + "Sensor communication failed.");
    return false;
}

bool TurbCalibrationStateMachine::extractTurbidityAndTemperature(const dto::LiveDataDto& liveData, TurbReading& values) {
    const double turbidity = vex::findModeValue(liveData, "Turbidity", "FNU", "FNU");
    const double temperature = vex::findModeValue(liveData, "Temperature", "Temperature", "°C");
    // Either value missing leaves the caller's values untouched.
    if (std::isnan(turbidity) || std::isnan(temperature)) return false;
    values = {turbidity, temperature};
    return true;
}

bool TurbCalibrationStateMachine::readTurbidityAndTemperature(TurbCalStateMachineContext& run, const StepRun& step,
                                                              const dto::LiveDataDto& live, TurbReading& values) {
    if (extractTurbidityAndTemperature(live, values)) return true;
    failStep(run, step, cal::kFailed, cal::kFailed_InternalError, texts.stepFailed() + "Required parameters not found in live data.");
    return false;
}

// Only the turbidity is compared with the standard; the temperature just has to be present.
void TurbCalibrationStateMachine::judgePoint(TurbCalStateMachineContext& run, const StepRun& step,
                                             const dto::LiveDataDto& live) {
    TurbReading values{NAN, NAN};
    if (!readTurbidityAndTemperature(run, step, live, values)) return;
    // Keeps a cancelled step from overwriting the run's status.
    if (step.cancelled()) return;
    if (!withinStandardTolerance(values.first, run.getCurrentStandardValue())) {
        logging::logDebug() << "TurbCalibrationStateMachine: Turbidity Calibration executor completed with error.";
        // Set before the transition is requested, so whoever sees the new state finds its status.
        run.setStatus(cal::kCalib_Failed_CannotFindBuffer, "Turbidity Calibration step completed with error");
        TransitionToAsync(cal::kFailed, step.generation);
        return;
    }
    logging::logDebug() << "TurbCalibrationStateMachine: Turbidity Calibration executor completed..";
    run.setStatus(cal::kCalib_Step_Completed, "Turbidity Calibration step completed");
    // In a two-point run, point 1 ends in StepCompleted and point 2 in CalibrationCompleted.
    TransitionToAsync(run.isAllStepsDone() ? cal::kCalibrating_CalibrationCompleted : cal::kCalibrating_StepCompleted,
                      step.generation);
}

}  // namespace korvane::turbcal
