/*
 * Prepares a pH calibration run. The constructor stores what the run needs from outside, and
 * entering Initialized checks the init request, finds the sensor and fills the run context. The
 * step task later uses the sensor and the calculator from that context without a null check, so
 * initialization has to succeed before a step is run.
 */
#include "PhCalibrationStateMachine.h"

#include "constants/CalibrationNames.h"

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {
constexpr int kMaxCalibrationPoints = 6;
}

// The callbacks and the timing are const members set once here, so the step task can read them
// without a lock. temperatureSource may be empty, because it is tested before use;
// calculatorFactory is called directly on initialization and has to be set. Inside the
// initializers the repeated names mean the parameters, not the members.
PhCalibrationStateMachine::PhCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     TemperatureSource temperatureSource,
                                                     PhCalculatorFactory calculatorFactory, StepTiming timing)
    : KindStateMachine(std::move(sensorManager), std::move(calibrationDb), {"pH Calibration", constants::PH_CALIB_STATE_MACHINE_LOG_PREFIX}),
      temperatureSource(std::move(temperatureSource)),
      calculatorFactory(std::move(calculatorFactory)),
      timing(timing) {}

void PhCalibrationStateMachine::State_Initialized_EnterCb(PhCalStateMachineContext& run) {
    const auto request = readInitRequest(run);
    // All checks come before the first change to the run, so a refused request leaves the sensor,
    // calculator and request of the context as they were. The point count is checked before the
    // calculator is built from the same request.
    if (!request || !checkPointCount(run, request->calibrationpoints(), kMaxCalibrationPoints)) return;
    const auto sensor = findSensor<vex::VexpHSensor>(run, request->sensorid(), vex::SensorType::kPh, "pH", "pH");
    if (!sensor) return;
    run.setSensor(sensor);
    // Each accepted request asks the factory for a calculator, so a new run does not have to go on
    // with the one from the run before, unless the factory itself hands out a shared one.
    run.setExecutor(calculatorFactory(*request));
    run.setInitRequest(request);
    run.clearStatus();
    // The step index is what the step task passes to the calculator, so a new run has to start
    // counting afresh.
    run.resetStepIndex();
}

}  // namespace korvane::phcal
