#pragma once

#include "o2calibration/O2CalibrationStateMachine.h"

namespace korvane::tessaro::vex::dto {
struct BodCalibStatusDto;
}

namespace korvane::o2cal {

// Calibrates a BOD probe, which measures its point and computes the calibration itself: the
// machine orders the point, polls until it is done, has the probe accept the calibration, waits
// until the probe is idle and stores the new record it reads back from the probe's history.
class RalvikCalibrationStateMachine : public O2CalibrationStateMachine {
public:
    using O2CalibrationStateMachine::O2CalibrationStateMachine;

    // Ends a replaced run as a cancel does: its tasks stop and the probe's calibration is cancelled.
    void retire() override;

protected:
    std::string stepFailedPrefix() const override { return "BOD Calibration step failed: "; }

    void State_Initialized_EnterCb(ContextPtr base) override;
    void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) override;
    void State_Calibrating_StepInProgress_EnterCb(ContextPtr base) override;
    void State_Canceled_EnterCb(ContextPtr base) override;
    void State_ResultReady_EnterCb(ContextPtr base) override;
    void State_Transferring_TransferringResult_EnterCb(ContextPtr base) override;
    bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) override;
    void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) override;
    virtual bool checkSensorCommunication(O2CalStateMachineContext& run, const StepRun& step);

private:
    void initialize(O2CalStateMachineContext& run);
    // Moves unless the step's run was cancelled or replaced meanwhile.
    void fail(O2CalStateMachineContext& run, const StepRun& step, StateId target, Status status,
              const std::string& message);
    // The probe's error text as the failure it stands for, towards target.
    void reportProbeError(O2CalStateMachineContext& run, const StepRun& step, StateId target, const std::string& error);
    // Closes the probe's open calibration; a refused cancel counts when the probe is idle anyway.
    bool closeOpenCalibration(O2CalStateMachineContext& run);

    // The transfer and its idle wait (RalvikCalibrationResultTransfer.cpp).
    void transfer(O2CalStateMachineContext& run);
    bool noteNewestCalibration(O2CalStateMachineContext& run);
    bool acceptOnProbe(O2CalStateMachineContext& run);
    bool storeNewCalibration(O2CalStateMachineContext& run);
    void waitForSensorIdleTask(const StepRun& step);
};

}  // namespace korvane::o2cal
