/*
 * Runs the check as a variant of the oxygen calibration: initialisation stores the sensor, its
 * settings and an executor in the run, the step feeds that executor one stable reading with the
 * air pressure, and the result state builds the record from what the executor holds. The states
 * therefore depend on their order, each using what the one before left in the run.
 */
#include "LyrCheckStateMachine.h"

#include "constants/CalibrationNames.h"

#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"

#include <cmath>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {
// The executor is given this value with the reading; neither the request nor the sensor's settings
// are asked for a salinity.
constexpr float kSalinity = 0.0f;

// The slope adjustment the sensor works with now; 1.0 when it reports none.
float currentSlopeAdjust(const O2CalStateMachineContext& run) {
    // Zero, negative, infinite and NaN values all become 1.0, while 0.97 stays 0.97. The runtime
    // settings must already be in the run, as the pointer is not tested.
    const double slope = run.getRuntimeSettings()->slopeAdjust;
    return std::isfinite(slope) && slope > 0.0 ? static_cast<float>(slope) : 1.0f;
}
}  // namespace

LyrCheckStateMachine::LyrCheckStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                           O2StepTiming timing)
    : O2CalibrationStateMachine(std::move(sensorManager), std::move(calibrationDb), timing,
                                {"LYR Check", constants::O2_CALIB_STATE_MACHINE_LOG_PREFIX}) {}

cal::Status LyrCheckStateMachine::processEvent(cal::Event event, std::shared_ptr<calib::EventData> data) {
    // Turned away before the base class sees it, so its transfer handling is not reached from a
    // check.
    if (event == cal::kOnTransferResult) return cal::kEventNotHandled;
    return O2CalibrationStateMachine::processEvent(event, std::move(data));
}

void LyrCheckStateMachine::State_Initialized_EnterCb(O2CalStateMachineContext& run) {
    const auto init = readInitData(run);
    if (!init) return;
    run.setSensor(init->sensor);
    run.setInitRequest(init->request);
    run.setRuntimeSettings(init->settings);
    // Has to follow setRuntimeSettings, because currentSlopeAdjust reads the settings back from
    // the run.
    run.setExecutor(std::make_shared<vex::LyrCalibrationExecutor>(currentSlopeAdjust(run)));
    run.clearStatus();
}

bool LyrCheckStateMachine::checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) {
    // Only the value 1 counts as connected; any other availability fails the step.
    if (run.getSensor()->GetAvailability() == 1) return true;
    failStep(run, step, cal::kFailed_SensorCommunication, "Sensor is not connected.");
    return false;
}

void LyrCheckStateMachine::executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) {
    std::int64_t lastTakenAtMs = 0;
    const auto reading = readUntilStable(run, step, lastTakenAtMs);
    if (!reading) return;
    const auto airPressure = readAirPressure(run, step);
    if (!airPressure) return;
    // The executor's one calculation gives the slope adjustment this reading calls for.
    const auto executor = run.getExecutor();
    // Starts again from the slope adjustment read at initialisation, so that a repeated step is
    // given the same starting value.
    executor->Reset(currentSlopeAdjust(run));
    executor->OnUpdate(static_cast<float>(reading->partialPressure), static_cast<float>(reading->temperature),
                       *airPressure, kSalinity);
    logging::logDebug() << "LYRCheckStateMachine: LYR Check executor completed..";
    run.clearStatus();
    TransitionToAsync(cal::kResultReady, step.generation);
}

void LyrCheckStateMachine::State_ResultReady_EnterCb(O2CalStateMachineContext& run) {
    const auto executor = run.getExecutor();
    // Reads the executor as the step left it; a Reset in between would lose the slope being
    // reported.
    run.setResult(buildResult(run, executor->GetSlope(), executor->GetAirPressure()));
    run.clearStatus();
    TransitionToAsync(cal::kSucceeded);
}

}  // namespace korvane::o2cal
