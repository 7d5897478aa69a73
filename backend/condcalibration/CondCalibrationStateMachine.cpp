/*
 * Prepares a conductivity calibration run when its state machine enters the initialised state. The
 * init request and the sensor are looked up first, and only when both are there does the run
 * receive its sensor, executor and request. The measuring step later takes sensor and executor
 * from the run, and the all-steps-done flag, set last, decides whether there is anything to
 * measure.
 */
#include "condcalibration/CondCalibrationStateMachine.h"

#include "measurement/calibration/CondCalibrationExecutor.h"
#include "constants/CalibrationNames.h"

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace vex = core::lib::measurement::vex;

CondCalibrationStateMachine::CondCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                         CondStepTiming timing)
    : KindStateMachine(std::move(sensorManager), std::move(calibrationDb),
                       {"Cond Calibration", constants::COND_CALIB_STATE_MACHINE_LOG_PREFIX}),
      timing(timing) {}

// A manual run has no measuring step: its steps are done from the start.
void CondCalibrationStateMachine::State_Initialized_EnterCb(CondCalStateMachineContext& run) {
    const auto request = readInitRequest(run);
    if (!request) return;
    const auto sensor = findSensor<vex::VexConductivitySensor>(run, request->sensorid(), vex::SensorType::kConductivity,
                                                                "Conductivity", "Cond");
    if (!sensor) return;
    // Both conditions are needed: an automatic setting with a sensor that does not support it
    // gives false, so that run takes the manual path and has its steps done from the start.
    const bool automatic =
        request->condcalibrationsetting().calibtype() == condpb::COND_CALIB_AUTO && request->automatic_calib_supported();
    const vex::CondCalibrationLimits limits{request->automatic_calib_supported(), request->default_cell_constant(),
                                            request->min_cell_constant(), request->max_cell_constant()};
    run.setSensor(sensor);
    run.setExecutor(std::make_shared<vex::CondCalibrationExecutor>(automatic, limits));
    run.setInitRequest(request);
    run.clearStatus();
    run.setAllStepsDone(!automatic);
}

}  // namespace korvane::condcal
