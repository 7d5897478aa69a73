#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/CalibrationStateMachine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane::core::lib::measurement::vex {
class VexSensorManager;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}

namespace korvane::turbcal {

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
class TurbCalibrationStateMachine : public calib::CalibrationStateMachine {
public:
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ContextPtr = std::shared_ptr<calib::StateMachineContext>;

    TurbCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                TurbTiming timing = TurbTiming());

    std::shared_ptr<TurbCalStateMachineContext> getContext() const { return context; }

    // Ends a replaced run as a cancel does: its tasks stop and the sensor's calibration is cancelled.
    void retire() override;

    // Called with the sensor id after a result was stored; may be empty.
    std::function<void(const std::string&)> resultAddedCallback;

protected:
    ContextPtr runContext() const override { return context; }
    std::string logPrefix() const override { return "TurbCalibrationStateMachine : "; }

private:
    void State_Initialized_EnterCb(ContextPtr base);
    void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_ExitCb(ContextPtr base);
    void State_ResultReady_EnterCb(ContextPtr base);
    void State_Transferring_TransferringResult_EnterCb(ContextPtr base);
    // kCalibrating_StepFailed, kFailed and kCancelled: the sensor's calibration is cancelled.
    void State_CancelSensorCalibration_EnterCb(ContextPtr base);

    void initialize(TurbCalStateMachineContext& run);
    void cancelSensorCalibration(TurbCalStateMachineContext& run);

    // The step task (TurbCalibrationStepTask.cpp).
    void stepInProgressTask(const StepRun& step);
    bool prepareCalibrationStep(TurbCalStateMachineContext& run, const StepRun& step);
    void runSensorCalibrationPoint(TurbCalStateMachineContext& run, const StepRun& step);
    void judgePoint(TurbCalStateMachineContext& run, const StepRun& step);
    void fail(TurbCalStateMachineContext& run, const StepRun& step, StateId target, Status status,
              const std::string& message);

    // The transfer and its idle wait (TurbCalibrationResultTransfer.cpp).
    void transfer(TurbCalStateMachineContext& run);
    bool acceptOnSensor(TurbCalStateMachineContext& run);
    bool storeNewCalibration(TurbCalStateMachineContext& run);
    void waitForSensorIdleTask(const StepRun& step);

    const std::shared_ptr<TurbCalStateMachineContext> context;
    const SensorManagerPtr sensorManager;
    const CalibrationDbPtr calibrationDb;
    const TurbTiming timing;
};

}  // namespace korvane::turbcal
