/*
 * Carries out an oxygen calibration step: sensor and executor start from a common slope, the first
 * stable reading goes to the executor, and the slope it returns is written to the sensor before
 * the next reading, until the executor finishes or gives up. Ahead of each live reading the cap
 * serial on the sensor is compared with the one in the run's settings, and another cap ends the
 * run. kEnded, and nullopt from a method that takes the step, mean that the failure is already
 * reported or the step is cancelled, so callers simply return.
 */
#include "O2CalibrationStateMachine.h"

#include "o2calibration/KeptRunSettlement.h"

#include "measurement/MeasurementExecutorFactory.h"
#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/LiveDataRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include <cmath>
#include <sstream>
#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {
// Slope from which a step starts. checkSensorConnection gives it to sensor and executor alike; if
// the two differed, the executor would iterate from a slope the sensor is not using.
constexpr double kStepSlopeAdjust = 1.0;
// Part of both settings writes, the one that opens the step and the one after an iteration, so the
// step keeps one t90 throughout.
constexpr double kStepT90 = 180.0;
constexpr float kSalinity = 0.0f;
constexpr const char* kCapWithheld = "the sensor does not give its cap yet";

// The isfinite test is there for infinity; NaN, zero and negative values would fail the comparison
// anyway.
bool positiveFinite(double value) { return std::isfinite(value) && value > 0.0; }
}  // namespace

// Passes the step's generation on, which ties the failure to the step that found it. The target is
// kCalibrating_StepFailed, whereas endOnCapChange ends the run in kFailed.
void O2CalibrationStateMachine::failStep(O2CalStateMachineContext& run, const StepRun& step, Status status,
                                         const std::string& reason) {
    setStatusAndTransitionAsync(run, cal::kCalibrating_StepFailed, status, texts.stepFailed() + reason, step.generation);
}

// Returns true when readings may begin. A withheld cap serial does not stop the step here, because
// checkSensorCap answers it with kWithheld and not with kEnded.
bool O2CalibrationStateMachine::checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) {
    // Nothing of the step goes onto a cap fitted since the initialisation.
    if (checkSensorCap(run, step) == CapCheck::kEnded) return false;
    const auto sensor = run.getSensor();
    const vex::VexApiStatus refreshed = sensor->refreshLiveData();
    // A copy: slope and t90 are replaced for the write while the settings held by the run stay as
    // they were, and the other values go out as the run holds them.
    dto::LyrRuntimeSettingsDto settings = *run.getRuntimeSettings();
    settings.slopeAdjust = kStepSlopeAdjust;
    settings.t90 = kStepT90;
    run.getExecutor()->Reset(static_cast<float>(kStepSlopeAdjust));
    const vex::VexApiStatus written = writeStepSettings(run, step, settings);
    if (step.cancelled()) return false;
    // The write is attempted even after a failed refresh. If both failed, the code of the refresh
    // is the one recorded.
    if (refreshed != vex::VexApiStatus::kSuccess || written != vex::VexApiStatus::kSuccess) {
        run.setSensorCommErrorCode(static_cast<std::int32_t>(refreshed != vex::VexApiStatus::kSuccess ? refreshed : written));
        failStep(run, step, cal::kFailed_SensorCommunication, "Sensor communication failed.");
        return false;
    }
    // Asked after the communication check, so a failed call is reported with its own code and not
    // as an unconnected sensor.
    if (sensor->GetAvailability() != 1) {
        failStep(run, step, cal::kFailed_SensorCommunication, "Sensor is not connected.");
        return false;
    }
    return true;
}

// Gives both values or none. NaN is taken as "not found", so a pressure of 180 mbar without a
// temperature yields nullopt, as does missing live data.
std::optional<OxygenReading> O2CalibrationStateMachine::extractPartialPressureAndTemperature(const LiveDataPtr& liveData) {
    if (!liveData) return std::nullopt;
    const double pressure = vex::findModeValue(*liveData, "DissolvedOxygen", "PartialPressure", "mbar");
    const double temperature = vex::findModeValue(*liveData, "Temperature", "Temperature", "°C");
    if (std::isnan(pressure) || std::isnan(temperature)) return std::nullopt;
    return OxygenReading{pressure, temperature};
}

// Settles a failed read completely, first the error code and then the failed step, so callers have
// nothing to add.
bool O2CalibrationStateMachine::fetchSensorRuntimeSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                           dto::LyrRuntimeSettingsDto& settings) {
    const vex::VexApiStatus status = run.getSensor()->FetchLyrRuntimeSettings(settings);
    if (status == vex::VexApiStatus::kSuccess) return true;
    run.setSensorCommErrorCode(static_cast<std::int32_t>(status));
    failStep(run, step, cal::kFailed_SensorCommunication, "Sensor communication failed.");
    return false;
}

bool O2CalibrationStateMachine::updateSensorRuntimeSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                            const dto::LyrRuntimeSettingsDto& settings) {
    const vex::VexApiStatus written = writeStepSettings(run, step, settings);
    // A cancelled step reports nothing, whatever the write returned.
    if (step.cancelled()) return false;
    if (written == vex::VexApiStatus::kSuccess) return true;
    // Refused as named for another cap: a cap fitted since the reading's check ends the run.
    if (written == vex::VexApiStatus::kInvalidData && checkSensorCap(run, step) == CapCheck::kEnded) return false;
    // Also reached for kInvalidData when the cap proves to be the same or its serial is withheld;
    // the refusal then counts as an ordinary failed write.
    run.setSensorCommErrorCode(static_cast<std::int32_t>(written));
    failStep(run, step, cal::kFailed_SensorCommunication, "Failed to update sensor settings.");
    return false;
}

// Reads the settings afresh and compares cap serials. kSame and kWithheld let the step go on;
// kEnded covers a failed read as well as another cap.
O2CalibrationStateMachine::CapCheck O2CalibrationStateMachine::checkSensorCap(O2CalStateMachineContext& run,
                                                                             const StepRun& step) {
    dto::LyrRuntimeSettingsDto current;
    if (!fetchSensorRuntimeSettings(run, step, current)) return CapCheck::kEnded;
    if (current.capSerial == run.getRuntimeSettings()->capSerial) {
        // A t90 that differs on the same cap is passed on to be noted and does not fail the step.
        noteT90SetElsewhere(current.t90, run.getRuntimeSettings()->t90);
        return CapCheck::kSame;
    }
    // Must precede the verdict of a change: a withheld serial differs from the run's too and would
    // otherwise end the run.
    if (capWithheld(current)) return CapCheck::kWithheld;
    failOnCapChange(run, step);
    return CapCheck::kEnded;
}

void O2CalibrationStateMachine::failOnCapChange(O2CalStateMachineContext& run, const StepRun& step) {
    // Set ahead of the cancellation test, so the change is remembered even when the step may no
    // longer report it.
    capChanged = true;
    if (step.cancelled()) return;
    endOnCapChange(run, texts.stepFailed(), step.generation);
}

void O2CalibrationStateMachine::endOnCapChange(O2CalStateMachineContext& run, const std::string& failedText,
                                               std::optional<Generation> generation) {
    capChanged = true;
    // Neither a repeat of the step nor a retry of the transfer can succeed on another cap: the
    // run ends, and a new one calibrates it.
    const std::string message = failedText + "Sensor cap change detected.";
    // A caller within a step hands over its generation; without one the transition is requested
    // without being tied to a step.
    if (generation) {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_SensorCapChanged, message, *generation);
    } else {
        setStatusAndTransitionAsync(run, cal::kFailed, cal::kFailed_SensorCapChanged, message);
    }
}

std::optional<OxygenReading> O2CalibrationStateMachine::readPartialPressureAndTemperature(O2CalStateMachineContext& run,
                                                                                          const StepRun& step,
                                                                                          const LiveDataPtr& liveData) {
    const auto reading = extractPartialPressureAndTemperature(liveData);
    if (!reading) failStep(run, step, cal::kFailed_InternalError, "Required parameters not found in live data.");
    return reading;
}

// Has three outcomes: nullopt when the step is over, a sample without live data when the reading
// is skipped, and a sample with live data and values when it can be used. Callers must test live
// before they touch reading, which a skipped sample leaves unfilled.
std::optional<O2CalibrationStateMachine::OxygenSample> O2CalibrationStateMachine::readOnce(
    O2CalStateMachineContext& run, const StepRun& step, std::int64_t& lastTakenAtMs) {
    const CapCheck cap = checkSensorCap(run, step);
    // A step cancelled meanwhile leaves the end's words as they are.
    if (cap == CapCheck::kEnded || step.cancelled()) return std::nullopt;
    if (cap == CapCheck::kWithheld) {
        // Skipped as a reading that is not current: it counts towards the time-out.
        logging::logInformation() << "O2CalibStateMachine: reading skipped: " << kCapWithheld;
        run.setStatusMessage(texts.waitsForReading(kCapWithheld));
        return OxygenSample{};
    }
    const auto sensor = run.getSensor();
    const vex::VexApiStatus status = sensor->refreshLiveData();
    if (status != vex::VexApiStatus::kSuccess) {
        run.setSensorCommErrorCode(static_cast<std::int32_t>(status));
        failStep(run, step, cal::kFailed_SensorCommunication, "Sensor communication failed.");
        return std::nullopt;
    }
    std::string why;
    OxygenSample sample;
    // lastTakenAtMs belongs to executeCalibrationStep and is the same variable for all readings of
    // the step. When no live data comes back, why supplies the text for log and status.
    sample.live = sensor->TakeCurrentLiveData(lastTakenAtMs, &why, {{"DissolvedOxygen", "PartialPressure", "mbar"}});
    if (step.cancelled()) return std::nullopt;
    if (!sample.live) {
        logging::logInformation() << "O2CalibStateMachine: reading skipped: " << why;
        run.setStatusMessage(texts.waitsForReading(why));
        return sample;
    }
    // Takes back the waiting message that an earlier skipped reading may have left.
    run.setStatusMessage({});
    const auto reading = readPartialPressureAndTemperature(run, step, sample.live);
    if (!reading) return std::nullopt;
    sample.reading = *reading;
    return sample;
}

// Returns the first current reading without asking for stability; used between iterations, after
// readUntilStable has delivered the first one.
std::optional<OxygenReading> O2CalibrationStateMachine::readUntilCurrent(O2CalStateMachineContext& run,
                                                                         const StepRun& step,
                                                                         std::int64_t& lastTakenAtMs) {
    for (std::uint32_t counter = 1;; ++counter) {
        const auto started = std::chrono::steady_clock::now();
        const auto sample = readOnce(run, step, lastTakenAtMs);
        if (!sample) return std::nullopt;
        if (sample->live) {
            run.addReading(sample->live);
            return sample->reading;
        }
        // With maxReadings at 3, the third skipped reading fails the step at once, without a
        // further sleep. At least one reading is tried, even with a limit of 0.
        if (counter >= timing.maxReadings) {
            failStep(run, step, cal::kFailed_InternalError, "Auto read timeout.");
            return std::nullopt;
        }
        // Measured from the start of the reading, so its duration is part of the interval: with an
        // interval of 5 s, a reading that took 2 s is followed by 3 s of sleep.
        std::this_thread::sleep_until(started + timing.readingInterval);
        if (step.cancelled()) return std::nullopt;
    }
}

// Feeds current readings to an auto-read executor created for this call, so no stability carries
// over from an earlier step, and returns the reading at which it reports stable.
std::optional<OxygenReading> O2CalibrationStateMachine::readUntilStable(O2CalStateMachineContext& run,
                                                                        const StepRun& step,
                                                                        std::int64_t& lastTakenAtMs) {
    const auto reader = measurement::MeasurementExecutorFactory::GetAutoReadExecutor(core::lib::measurement::vex::SensorType::kLyr);
    reader->Start("mbar");
    run.clearStatus();
    for (std::uint32_t counter = 1;;) {
        if (step.cancelled()) return std::nullopt;
        const auto started = std::chrono::steady_clock::now();
        const auto sample = readOnce(run, step, lastTakenAtMs);
        if (!sample) return std::nullopt;
        // A reading that is not current is skipped; it still counts towards the time-out.
        if (sample->live)
            reader->Update(measurement::MeasValue{sample->reading.partialPressure, sample->reading.temperature}, 0.0);
        ++counter;
        // Live data is required as well: a skipped reading has no values to return, even if the
        // executor still counts as stable from the one before.
        if (sample->live && reader->IsStable()) {
            run.addReading(sample->live);
            return sample->reading;
        }
        // The counter is already raised here, so a limit of 3 allows three readings. Stability is
        // tested first, which lets the last permitted reading still succeed.
        if (counter > timing.maxReadings) {
            failStep(run, step, cal::kFailed_InternalError, "Auto read timeout.");
            return std::nullopt;
        }
        std::this_thread::sleep_until(started + timing.readingInterval);
    }
}

// Without required, an unusable pressure becomes 0 and the step goes on; with it, the step fails
// and nullopt is returned.
std::optional<float> O2CalibrationStateMachine::readAirPressure(O2CalStateMachineContext& run, const StepRun& step,
                                                                bool required) {
    dto::AirPressureDto pressure;
    const vex::VexApiStatus status = sensorManager->GetApiClient()->FetchAirPressure(pressure);
    const bool usable = status == vex::VexApiStatus::kSuccess && positiveFinite(pressure.airpressureInMilliBar);
    if (!usable && !required) return 0.0f;
    if (!usable) {
        // A call that succeeded with an unusable value, such as 0 or NaN, leaves the last sensor
        // error untouched.
        if (status != vex::VexApiStatus::kSuccess) run.setSensorCommErrorCode(static_cast<std::int32_t>(status));
        failStep(run, step, cal::kFailed_SensorCommunication, "Failed to read air pressure.");
        return std::nullopt;
    }
    return static_cast<float>(pressure.airpressureInMilliBar);
}

// Alternates between calculator and reading. The calculator returns true once the step is decided,
// and an empty reading ends the loop because its failure or cancellation is already dealt with.
void O2CalibrationStateMachine::executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) {
    std::int64_t lastTakenAtMs = 0;
    auto reading = readUntilStable(run, step, lastTakenAtMs);
    while (reading) {
        if (runCalibrationCalculator(run, step, *reading)) return;
        const auto started = std::chrono::steady_clock::now();
        // Leaves time between the slope just written and the reading that follows it.
        std::this_thread::sleep_until(started + timing.iterationInterval);
        if (step.cancelled()) return;
        reading = readUntilCurrent(run, step, lastTakenAtMs);
    }
}

// True means stop, be it completed, failed or cancelled; false asks executeCalibrationStep for
// another reading.
bool O2CalibrationStateMachine::runCalibrationCalculator(O2CalStateMachineContext& run, const StepRun& step,
                                                         const OxygenReading& reading) {
    logging::logInformation() << "O2CalibStateMachine: O2 Calibration step: Auto read stable.";
    const auto request = run.getInitRequest();
    const bool adjusting =
        request && request->o2calibrationsetting().calibprocedure() == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_ADJUST;
    // Air pressure is optional for the adjust procedure alone. A run without an init request
    // counts as not adjusting and therefore needs it.
    const auto airPressure = readAirPressure(run, step, !adjusting);
    if (!airPressure) return true;
    const auto executor = run.getExecutor();
    const auto status = executor->OnUpdate(static_cast<float>(reading.partialPressure),
                                           static_cast<float>(reading.temperature), *airPressure, kSalinity);
    if (step.cancelled()) return true;
    if (status == cal::kCalib_Completed_ResultReady) {
        logging::logDebug() << "O2CalibStateMachine: O2 Calibration executor completed..";
        run.clearStatus();
        TransitionToAsync(cal::kCalibrating_StepCompleted, step.generation);
        return true;
    }
    if (status == cal::kCalib_Failed_MaxIterationReached) {
        failStep(run, step, cal::kCalib_Failed_MaxIterationReached, "Calibration calculator max try reached.");
        return true;
    }
    // Any other status asks for a further reading and leaves the sensor's settings alone.
    if (status != cal::kCalib_Wait_Next_Itreration) return false;
    logging::logDebug() << "O2CalibStateMachine: O2 Calibration executor waiting for next iteration..";
    const double slope = executor->GetSlope();
    // Checked before the write, so a zero, negative or non-finite slope does not reach the sensor.
    if (!positiveFinite(slope)) {
        failStep(run, step, cal::kCalib_Failed_ValuesOutOfRange, "Invalid slope adjustment.");
        return true;
    }
    // Named for the run's cap: the sensor manager refuses it on a cap fitted since.
    dto::LyrRuntimeSettingsDto settings;
    settings.capSerial = run.getRuntimeSettings()->capSerial;
    settings.slopeAdjust = slope;
    settings.t90 = kStepT90;
    if (!updateSensorRuntimeSettings(run, step, settings)) return true;
    run.clearStatus();
    return false;
}

}  // namespace korvane::o2cal
