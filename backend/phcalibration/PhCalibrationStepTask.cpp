/*
 * Runs one pH calibration step on its task. The sensor is refreshed and checked first, then read
 * at a fixed pace until the auto-read executor calls the voltage stable, and the stable reading
 * goes to the run's calculator, whose verdict selects the next state. Problems end the step in
 * StepFailed with a status and a text, while a reading that is merely not current is skipped. The
 * run context carries the sensor, calculator, step index and status between these methods.
 * Transitions are requested asynchronously with the generation of the step that asks for them.
 */
#include "PhCalibrationStateMachine.h"

#include "measurement/MeasurementExecutorFactory.h"
#include "sensors/VexSensors.h"

#include "calculation/ValueCurrency.h"
#include "logging/Logger.h"

#include "dto/LiveDataRecords.h"

#include <limits>
#include <thread>

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;

namespace {

// Fills a reading before extraction, so a value that was never set is not a number and cannot pass
// for a real 0 mV or 0 °C.
constexpr double kNoValue = std::numeric_limits<double>::signaling_NaN();
// The quantity TakeCurrentLiveData is asked for. Its three strings are the same ones
// extractVoltageAndTemperature looks up, so a change to one has to be made in both places.
const core::lib::measurement::vex::LiveQuantity kVoltage{"pH", "Voltage", "mV"};

// The value of the first mode with that name and unit.
std::optional<double> modeValue(const tessaro::vex::dto::ParameterDto& parameter, const std::string& mode,
                                const std::string& unit) {
    // Name and unit must both match exactly, so a pH parameter that offers its mode in another
    // unit than mV gives no voltage. The strings are compared byte for byte, which makes the
    // encoding of "°C" matter too.
    for (const auto& candidate : parameter.modes) {
        if (candidate.name == mode && candidate.unit == unit) return candidate.value;
    }
    return std::nullopt;
}

}  // namespace

// The reading loop starts only if the preparation succeeded; otherwise prepareStep has already
// requested the transition to StepFailed, and a second one must not follow.
void PhCalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (prepareStep(*run, step)) runAutoRead(*run, step);
}

bool PhCalibrationStateMachine::prepareStep(PhCalStateMachineContext& run, const StepRun& step) {
    const auto sensor = run.getSensor();
    // The refresh comes first because its outcome is part of what sensorNotReady judges. The
    // calculator's status is reset before that judgement, so it is cleared even when the step then
    // fails. An empty reason means the sensor is ready.
    const auto refreshed = sensor->refreshLiveData();
    run.getExecutor()->ResetStatus();
    const std::string reason = sensorNotReady(run, refreshed, *sensor);
    if (reason.empty()) return true;
    setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, cal::kFailed_SensorCommunication,
                                texts.stepFailed() + reason, step.generation);
    return false;
}

// Takes at most timing.maxReadings readings. The counter starts at 1 and is raised after each one:
// with a limit of 179 it stands at 180 after the 179th reading, and only then does the step time
// out. At 1000 ms per reading there are 178 pauses, so a time-out comes after roughly three
// minutes.
void PhCalibrationStateMachine::runAutoRead(PhCalStateMachineContext& run, const StepRun& step) {
    const auto reader = measurement::MeasurementExecutorFactory::GetAutoReadExecutor(core::lib::measurement::vex::SensorType::kPh);
    reader->Start("mV");
    run.clearStatus();
    const auto sensor = run.getSensor();
    auto fail = [&](Status status, const std::string& reason) {
        setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, status, texts.stepFailed() + reason,
                                    step.generation);
    };
    // Kept outside the loop so that the same variable is handed to TakeCurrentLiveData in each
    // round of the step.
    std::int64_t lastTakenAtMs = 0;
    for (std::uint32_t counter = 1;;) {
        // Cancellation is looked at only here, once per round, so a cancelled step may still
        // finish its current reading and pause. It then leaves without setting a status or asking
        // for a transition.
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        const auto result = sensor->refreshLiveData();
        // A failed refresh ends the step at once, unlike a reading that is not current. The
        // numeric API code is kept in the run next to the general communication status.
        if (result != core::lib::measurement::vex::VexApiStatus::kSuccess) {
            run.setSensorCommErrorCode(static_cast<std::int32_t>(result));
            fail(cal::kFailed_SensorCommunication, "Sensor communication failed.");
            return;
        }
        // A reading that is not current is skipped; it still counts towards the time-out.
        measurement::MeasValue reading{kNoValue, kNoValue};
        std::string why;
        auto liveData = sensor->TakeCurrentLiveData(lastTakenAtMs, &why, {kVoltage});
        // A missing parameter is treated as an error and ends the step, because the live data
        // lacks something the step needs. A temperature that is present but not a measured number
        // only causes a skip below, since the next reading may carry one.
        if (liveData && !extractVoltageAndTemperature(liveData, reading)) {
            fail(cal::kFailed_InternalError, "Required parameters not found in live data.");
            return;
        }
        if (liveData && !calculation::isMeasuredNumber(reading.dTemperatureInDegC)) {
            why = "no value: temperature";
            // Dropping the data sends this reading down the skip path, so it reaches neither the
            // stability check nor the run's list of readings.
            liveData.reset();
        }
        if (!liveData) {
            logging::logInformation() << "PhCalibrationStateMachine: reading skipped: " << why;
            run.setStatusMessage(texts.waitsForReading(why));
        } else {
            run.setStatusMessage({});
            // Only current readings with a numeric temperature are fed to the reader, so skipped
            // rounds leave no gap values in the series judged for stability.
            reader->Update(reading, 0.0);
        }
        ++counter;
        // Stability is asked only in a round that brought a reading, because that reading is what
        // gets passed on. The question comes before the time-out check, so the last permitted
        // reading can still complete the step.
        if (liveData && reader->IsStable()) {
            // The live data is added before the calculator judges it, so the run holds the reading
            // even if the step is then rejected.
            run.addReading(liveData);
            onAutoReadStable(run, reading, step);
            return;
        }
        if (counter > timing.maxReadings) {
            fail(cal::kFailed_InternalError, "Auto read timeout.");
            return;
        }
        // The pause is measured from the start of the round: a refresh of 300 ms with a 1000 ms
        // interval leaves 700 ms to wait, and a refresh longer than the interval leaves none.
        std::this_thread::sleep_until(started + timing.interval);
    }
}

// Needs a voltage and a temperature, and writes to reading only when it has both. The temperature
// comes from the sensor's Temperature parameter, else from auxiliaryTemperature, else from
// temperatureSource if one was given.
bool PhCalibrationStateMachine::extractVoltageAndTemperature(
    const std::shared_ptr<const tessaro::vex::dto::LiveDataDto>& liveData, measurement::MeasValue& reading) const {
    if (!liveData) return false;
    std::optional<double> voltage, temperature, auxiliary;
    for (const auto& parameter : liveData->parameters) {
        if (parameter.name == "pH") {
            if (auto value = modeValue(parameter, "Voltage", "mV")) voltage = value;
        } else if (parameter.name == "Temperature") {
            if (auto value = modeValue(parameter, "Temperature", "°C")) temperature = value;
        } else if (parameter.name == "auxiliaryTemperature") {
            if (auto value = modeValue(parameter, "Temperature", "°C")) auxiliary = value;
        }
        // The search can stop here because the auxiliary value matters only when the main
        // temperature is missing. Without a main temperature the loop runs through all parameters,
        // so the order in which they arrive does not matter.
        if (voltage && temperature) break;
    }
    if (!temperature) temperature = auxiliary;
    if (!temperature && temperatureSource) temperature = temperatureSource();
    if (!voltage || !temperature) return false;
    reading.dValue = *voltage;
    reading.dTemperatureInDegC = *temperature;
    return true;
}

// Hands the stable reading to the calculator and turns its verdict into a state. Only
// kCalib_Step_Completed counts as success; any other value is stored as the run's status and leads
// to StepFailed.
void PhCalibrationStateMachine::onAutoReadStable(PhCalStateMachineContext& run, const measurement::MeasValue& reading,
                                                 const StepRun& step) {
    logging::logInformation() << "PhCalibrationStateMachine: pH Calibration step: Auto read stable.";
    const auto status = static_cast<Status>(run.getExecutor()->OnUpdate(
        static_cast<std::int32_t>(run.getStepIndex()), static_cast<float>(reading.dValue),
        static_cast<float>(reading.dTemperatureInDegC)));
    if (status == cal::kCalib_Step_Completed) {
        logging::logDebug() << "pHCalibrationStateMachine: pH Calibration executor completed.";
        // The status is set before the transition is requested, so it is already in place when the
        // new state is entered.
        run.setStatus(status, "pH Calibration step completed");
        // The last step goes straight to CalibrationCompleted: a one-point run gets there after
        // its first accepted reading, without stopping in StepCompleted.
        TransitionToAsync(run.isAllStepsDone() ? cal::kCalibrating_CalibrationCompleted : cal::kCalibrating_StepCompleted,
                          step.generation);
        return;
    }
    logging::logDebug() << "pHCalibrationStateMachine: pH Calibration executor failed.";
    run.setStatus(status, "pH Calibration step completed with error");
    TransitionToAsync(cal::kCalibrating_StepFailed, step.generation);
}

}  // namespace korvane::phcal
