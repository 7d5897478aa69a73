/*
 * Runs the measuring step of a run: it reads the sensor once per interval, feeds the readings to a
 * stability reader and hands a stable one to the run's executor. runStepTask has the sensor
 * checked first and then enters the loop, which ends on cancellation, a sensor failure, a time-out
 * or a final answer of the executor. Except on cancellation, the outcome is announced by an
 * asynchronous transition that carries the step's generation. The helpers called from the loop
 * make that transition themselves, so the loop simply returns after them.
 */
#include "condcalibration/CondCalibrationStateMachine.h"

#include "measurement/MeasurementExecutorFactory.h"
#include "measurement/calibration/CondCalibrationExecutor.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/LiveDataRecords.h"

#include <limits>
#include <optional>
#include <thread>

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {

std::unique_ptr<measurement::CStableMeasurementExecutor> startedAutoRead() {
    auto reader = measurement::MeasurementExecutorFactory::GetAutoReadExecutor(vex::SensorType::kConductivity);
    reader->Start("µS");
    return reader;
}

// Name and unit must both match exactly. The optional keeps a measured 0 distinct from a missing
// mode.
std::optional<double> firstModeValue(const tessaro::vex::dto::ParameterDto& parameter, const std::string& mode,
                                     const std::string& unit) {
    for (const auto& candidate : parameter.modes) {
        if (candidate.name == mode && candidate.unit == unit) return candidate.value;
    }
    return std::nullopt;
}

}  // namespace

bool CondCalibrationStateMachine::extractConductanceAndTemperature(const tessaro::vex::dto::LiveDataDto& liveData,
                                                                   CondReading& values) {
    // Each value keeps its first match, so a later parameter of the same name cannot replace it,
    // while a parameter lacking the wanted mode leaves the search open. The output is written only
    // once both are found and is untouched on false.
    std::optional<double> conductance, temperature;
    for (const auto& parameter : liveData.parameters) {
        if (!conductance && parameter.name == "Conductivity") conductance = firstModeValue(parameter, "Conductance", "µS");
        if (!temperature && parameter.name == "Temperature") temperature = firstModeValue(parameter, "Temperature", "°C");
        if (conductance && temperature) {
            values = {*conductance, *temperature};
            return true;
        }
    }
    return false;
}

bool CondCalibrationStateMachine::readConductanceAndTemperature(
    const std::shared_ptr<const tessaro::vex::dto::LiveDataDto>& liveData, CondReading& values) {
    return liveData && extractConductanceAndTemperature(*liveData, values);
}

void CondCalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (prepareCalibrationStep(*run, step)) runAutoReadLoop(*run, step);
}

bool CondCalibrationStateMachine::prepareCalibrationStep(CondCalStateMachineContext& run, const StepRun& step) {
    const auto sensor = run.getSensor();
    const auto refreshed = sensor->refreshLiveData();
    // The reset comes before readiness is judged, so it happens on the failing path too.
    run.getExecutor()->Reset();
    const std::string reason = sensorNotReady(run, refreshed, *sensor);
    if (reason.empty()) return true;
    setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
                                texts.stepFailed() + reason, step.generation);
    return false;
}

void CondCalibrationStateMachine::runAutoReadLoop(CondCalStateMachineContext& run, const StepRun& step) {
    auto autoRead = startedAutoRead();
    run.clearStatus();
    const auto sensor = run.getSensor();
    auto fail = [&](Status status, const std::string& reason) {
        setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, status, texts.stepFailed() + reason, step.generation);
    };
    std::int64_t lastTakenAtMs = 0;
    // The count starts at 1 and is raised before the time-out check: with maxReadings 179, the
    // 179th pass makes it 180 and fails the step unless that same pass turned stable.
    for (std::uint32_t count = 1;;) {
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        // A stable reading the calculator did not finish with starts a fresh stability read.
        if (autoRead->IsStable()) {
            autoRead = startedAutoRead();
            count = 1;
        }
        if (!refreshSensorLiveData(run, step)) return;
        // A reading that is not current (the same again after a blocked read, too old) is skipped;
        // it still counts towards the time-out.
        std::string why;
        const auto liveData = sensor->TakeCurrentLiveData(lastTakenAtMs, &why, {{"Conductivity", "Conductance", "µS"}});
        CondReading values{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        if (!liveData) {
            logging::logInformation() << "CondCalibrationStateMachine: reading skipped: " << why;
            run.setStatusMessage(texts.waitsForReading(why));
        } else if (!readConductanceAndTemperature(liveData, values)) {
            fail(cal::kFailed_InternalError, "Required parameters not found in live data.");
            return;
        } else {
            run.setStatusMessage({});
            autoRead->Update(measurement::MeasValue{values.first, values.second}, 0.0);
        }
        ++count;
        // Testing liveData keeps the NaN placeholders away from the calculator. When the
        // calculator wants more, the time-out check is passed over and the next pass begins with a
        // new reader and a count of 1.
        if (liveData && autoRead->IsStable()) {
            run.addReading(liveData);
            if (runCalibrationCalculator(run, values, step)) return;
        } else if (count > timing.maxReadings) {
            fail(cal::kFailed_InternalError, "Auto read timeout.");
            return;
        }
        // The interval runs from the start of the pass, so reading time is part of it: after a 300
        // ms read the pause is 700 ms at the default of 1000. A pass longer than the interval is
        // followed by the next at once.
        std::this_thread::sleep_until(started + timing.interval);
    }
}

bool CondCalibrationStateMachine::refreshSensorLiveData(CondCalStateMachineContext& run, const StepRun& step) {
    const auto result = run.getSensor()->refreshLiveData();
    if (result == vex::VexApiStatus::kSuccess) return true;
    run.setSensorCommErrorCode(static_cast<std::int32_t>(result));
    setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
                                texts.stepFailed() + "Sensor communication failed.", step.generation);
    return false;
}

// True tells the loop to end because the step's outcome has been set; false makes it go on
// reading.
bool CondCalibrationStateMachine::runCalibrationCalculator(CondCalStateMachineContext& run, const CondReading& values,
                                                           const StepRun& step) {
    logging::logInformation() << "CondCalibrationStateMachine: Cond Calibration step: Auto read stable.";
    const auto status = static_cast<Status>(
        run.getExecutor()->OnUpdate(static_cast<float>(values.first), static_cast<float>(values.second)));
    switch (status) {
    case cal::kCalib_Completed_ResultReady:
        logging::logDebug() << "CondCalibrationStateMachine: Cond Calibration executor completed.";
        run.clearStatus();
        TransitionToAsync(cal::kCalibrating_StepCompleted, step.generation);
        return true;
    case cal::kCalib_Failed_MaxIterationReached:
        setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, cal::kCalib_Failed_MaxIterationReached,
                                    texts.stepFailed() + "Calibration calculator max try reached.", step.generation);
        return true;
    case cal::kCalib_Wait_Next_Itreration:
        logging::logDebug() << "CondCalibrationStateMachine: Cond Calibration executor waiting for next iteration.";
        run.clearStatus();
        return false;
    // Any other status also reads on, but leaves the run's status as it was.
    default: return false;
    }
}

}  // namespace korvane::condcal
