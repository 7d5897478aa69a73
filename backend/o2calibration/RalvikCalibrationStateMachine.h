#pragma once

#include "calibrationdata/KeepsRunResult.h"
#include "o2calibration/O2CalibrationStateMachine.h"

namespace korvane::tessaro::vex::dto {
struct BodCalibStatusDto;
}

namespace korvane::o2cal {

// Calibrates a BOD probe, which measures its point and computes the calibration itself: the
// machine orders the point, polls until it is done, has the probe accept the calibration, waits
// until the probe is idle and stores the new record it reads back from the probe's history.
class RalvikCalibrationStateMachine : public O2CalibrationStateMachine,
                                      public sensor::KeepsRunResult<RalvikCalibrationStateMachine> {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    RalvikCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                  O2StepTiming timing = O2StepTiming());


    // Whether the probe holds a kept result as its calibration in force; unknown while it still
    // stores an accepted calibration. On kHeld the result carries the probe's record and its id.
    static sensor::LeftCalibrationResults::Holding sensorHolds(core::lib::measurement::vex::VexSensorManager& sensors,
                                                              CalibrationResult& result);

protected:
    void State_Initialized_EnterCb(O2CalStateMachineContext& run) override;
    StateId afterLastStep() const override { return proto::korvane::ds::calibration::kResultReady; }
    // A repeated point makes a new calibration: it has to be accepted and awaited again.
    void State_Calibrating_StepInProgress_EnterCb(O2CalStateMachineContext& run) override;
    // The probe's record is read at the transfer.
    void State_ResultReady_EnterCb(O2CalStateMachineContext&) override {}
    void State_Transferring_TransferringResult_EnterCb(O2CalStateMachineContext& run) override;
    // A cancel stops the idle wait and closes the probe's calibration.
    void State_Canceled_EnterCb(O2CalStateMachineContext& run) override;
    // A replaced run closes the probe's calibration.
    void endReplacedRun(O2CalStateMachineContext& run) override;
    bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) override;
    void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) override;
    virtual bool checkSensorCommunication(O2CalStateMachineContext& run, const StepRun& step);

private:
    // The probe's error text as the failure it stands for, towards target.
    void reportProbeError(O2CalStateMachineContext& run, const StepRun& step, StateId target, const std::string& error);
    // Closes the probe's open calibration; a refused cancel counts when the probe is idle anyway.
    bool closeOpenCalibration(O2CalStateMachineContext& run);

    // The accept, its idle wait and the store (RalvikCalibrationResultTransfer.cpp).
    bool noteNewestCalibration(O2CalStateMachineContext& run);
    bool acceptOnProbe(O2CalStateMachineContext& run);
    bool storeNewCalibration(O2CalStateMachineContext& run);
    void waitForSensorIdleTask(const StepRun& step);

};

}  // namespace korvane::o2cal
