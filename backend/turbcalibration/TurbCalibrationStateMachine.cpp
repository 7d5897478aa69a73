/*
 * Prepares a turbidity calibration run and ends the sensor's part of it. Entering the initialised
 * state checks the request, finds the sensor and closes a calibration still open there, and only
 * then fills the context that later states read. Ending a run stops its background task before
 * cancelling the calibration in the sensor.
 */
#include "TurbCalibrationStateMachine.h"

#include "measurement/calibration/TurbCalibrationExecutor.h"
#include "constants/CalibrationNames.h"

#include "dto/RuntimeRecords.h"

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;

namespace dto = tessaro::vex::dto;

namespace {
constexpr int kMaxCalibrationPoints = 4;

// An empty state counts as idle, so a sensor that reports none is not sent a cancel.
bool isIdle(const dto::TurbCalibStatusDto& status) { return status.state.empty() || status.state == "IDLE"; }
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
    if (!sensor || !closeLeftCalibration(run, *sensor)) return;
    // Reached only when the checks above have passed, so a refused request puts no sensor,
    // executor or request into the context.
    run.setSensor(sensor);
    run.setExecutor(std::make_shared<vex::TurbCalibrationExecutor>(request->calibrationpoints()));
    run.setInitRequest(request);
    run.clearStatus();
    run.resetStepIndex();
}

bool TurbCalibrationStateMachine::closeLeftCalibration(TurbCalStateMachineContext& run,
                                                       const vex::VexTurbiditySensor& sensor) {
    dto::TurbCalibStatusDto status;
    // A status that cannot be read leaves the answer to the first point's request.
    if (sensor.FetchTurbiditySensorCalibrationStatus(status) != vex::VexApiStatus::kSuccess || isIdle(status)) return true;
    logging::logWarning() << logPrefix() << "A calibration left open in the sensor (" << status.state << ", point "
                          << status.calPoint << ") is cancelled before the new one.";
    sensor.CancelTurbiditySensorCalibration();
    // The status read again decides, not the answer to the cancel. Unlike the first read, an
    // unreadable status here fails the initialisation, because a calibration is known to have been
    // open.
    if (sensor.FetchTurbiditySensorCalibrationStatus(status) == vex::VexApiStatus::kSuccess && isIdle(status)) return true;
    failInitialization(run, cal::kFailed_CalibInitalization,
                       texts.name + " Initialization failed: A calibration left open in the sensor could not be closed.");
    return false;
}

void TurbCalibrationStateMachine::endSensorCalibration(TurbCalStateMachineContext& run) {
    // An idle wait still running belongs to the run that ends here.
    run.cancelStepTask();
    cancelSensorCalibration(run);
}

void TurbCalibrationStateMachine::cancelSensorCalibration(TurbCalStateMachineContext& run) {
    // The sensor is null if the run ends before initialisation has set it; there is then nothing
    // to cancel.
    const auto sensor = run.getSensor();
    if (sensor && sensor->CancelTurbiditySensorCalibration() == vex::VexApiStatus::kSuccess) {
        logging::logError() << logPrefix() << "Turbidity Calibration step failed.";
    }
}

}  // namespace korvane::turbcal
