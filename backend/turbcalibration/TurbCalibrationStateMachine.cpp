#include "TurbCalibrationStateMachine.h"

#include "measurement/calibration/TurbCalibrationExecutor.h"
#include "constants/CalibrationNames.h"

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace {
constexpr int kMaxCalibrationPoints = 4;
}

TurbCalibrationStateMachine::TurbCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                         TurbTiming timing)
    : KindStateMachine(std::move(sensorManager), std::move(calibrationDb),
                       {"Turbidity Calibration", constants::TURB_CALIB_STATE_MACHINE_LOG_PREFIX}),
      timing(timing) {}

void TurbCalibrationStateMachine::State_Initialized_EnterCb(TurbCalStateMachineContext& run) {
    const auto request = readInitRequest(run);
    if (!request || !checkPointCount(run, request->calibrationpoints(), kMaxCalibrationPoints)) return;
    const auto sensor = findSensor<vex::VexTurbiditySensor>(run, request->sensorid(), vex::SensorType::kTurbidity,
                                                             "Turbidity", "Turbidity");
    if (!sensor) return;
    run.setSensor(sensor);
    run.setExecutor(std::make_shared<vex::TurbCalibrationExecutor>(request->calibrationpoints()));
    run.setInitRequest(request);
    run.clearStatus();
    run.resetStepIndex();
}

void TurbCalibrationStateMachine::endSensorCalibration(TurbCalStateMachineContext& run) {
    // An idle wait still running belongs to the run that ends here.
    run.cancelStepTask();
    cancelSensorCalibration(run);
}

void TurbCalibrationStateMachine::cancelSensorCalibration(TurbCalStateMachineContext& run) {
    const auto sensor = run.getSensor();
    if (sensor && sensor->CancelTurbiditySensorCalibration() == vex::VexApiStatus::kSuccess) {
        logging::logError() << logPrefix() << "Turbidity Calibration step failed.";
    }
}

}  // namespace korvane::turbcal
