#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/KindStateMachine.h"
#include "calibrationdata/KeepsRunResult.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace korvane::turbcal {

// Turbidity (FNU) and temperature (°C) of one reading.
using TurbReading = std::pair<double, double>;

// Pacing of a turbidity run: the period of every status poll, the polls of one point and the
// longest wait for the sensor to become idle after the accept.
struct TurbTiming {
    std::chrono::milliseconds pollInterval{1000};
    int maxPolls = 199;
    std::chrono::milliseconds idleTimeout{70000};
};

// A point's reading must lie strictly inside ±10 % of its standard (±10 NTU around 0).
bool withinStandardTolerance(double reading, double standard);

// One turbidity calibration: the sensor measures and rates each point itself; the machine orders
// the points, checks each reading against its standard, has the sensor accept the calibration,
// waits until it is idle and stores the new record it reads back. Always held by std::shared_ptr.
class TurbCalibrationStateMachine : public calib::KindStateMachine<TurbCalStateMachineContext>,
                                    public sensor::KeepsRunResult<TurbCalibrationStateMachine> {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    TurbCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                TurbTiming timing = TurbTiming());


    // Whether the sensor holds a kept result as its calibration in force; unknown while it still
    // stores an accepted calibration. On kHeld the result carries the sensor's record and its id.
    static sensor::LeftCalibrationResults::Holding sensorHolds(core::lib::measurement::vex::VexSensorManager& sensors,
                                                              CalibrationResult& result);

protected:
    void State_Initialized_EnterCb(TurbCalStateMachineContext& run) override;
    void countStep(TurbCalStateMachineContext& run) override { run.advanceStep(); }
    void State_ResultReady_EnterCb(TurbCalStateMachineContext& run) override { run.clearStatus(); }
    void State_Transferring_TransferringResult_EnterCb(TurbCalStateMachineContext& run) override;
    // Every unsuccessful end, and a run replaced, cancel the sensor's calibration.
    void State_Calibrating_StepFailed_EnterCb(TurbCalStateMachineContext& run) override { endSensorCalibration(run); }
    void State_Failed_EnterCb(TurbCalStateMachineContext& run) override { endSensorCalibration(run); }
    void State_Canceled_EnterCb(TurbCalStateMachineContext& run) override { endSensorCalibration(run); }
    void endReplacedRun(TurbCalStateMachineContext& run) override { cancelSensorCalibration(run); }

    // The step task (TurbCalibrationStepTask.cpp).
    void runStepTask(const StepRun& step) override;

private:
    // A calibration the sensor still has open (left by a run its backend lost) is cancelled
    // before a new run; false after failing the run when it stays open.
    bool closeLeftCalibration(TurbCalStateMachineContext& run, const core::lib::measurement::vex::VexTurbiditySensor& sensor);
    // Stops an idle wait still running, then cancels the sensor's calibration.
    void endSensorCalibration(TurbCalStateMachineContext& run);
    void cancelSensorCalibration(TurbCalStateMachineContext& run);

    bool prepareCalibrationStep(TurbCalStateMachineContext& run, const StepRun& step);
    void runSensorCalibrationPoint(TurbCalStateMachineContext& run, const StepRun& step);
    void judgePoint(TurbCalStateMachineContext& run, const StepRun& step, const tessaro::vex::dto::LiveDataDto& live);
    // Refreshes the sensor's live data; a failure is the run's last sensor error and fails the step.
    bool refreshSensorLiveData(TurbCalStateMachineContext& run, const StepRun& step);
    // The turbidity (FNU) and temperature (°C) of the live data; false after failing the step
    // when either is missing.
    bool readTurbidityAndTemperature(TurbCalStateMachineContext& run, const StepRun& step,
                                     const tessaro::vex::dto::LiveDataDto& live, TurbReading& values);
    static bool extractTurbidityAndTemperature(const tessaro::vex::dto::LiveDataDto& liveData, TurbReading& values);

    // The accept, its idle wait and the store (TurbCalibrationResultTransfer.cpp).
    bool acceptOnSensor(TurbCalStateMachineContext& run);
    bool storeNewCalibration(TurbCalStateMachineContext& run);
    void waitForSensorIdleTask(const StepRun& step);

    const TurbTiming timing;
};

}  // namespace korvane::turbcal
