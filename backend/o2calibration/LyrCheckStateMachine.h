#pragma once

#include "o2calibration/O2CalibrationStateMachine.h"

namespace korvane::o2cal {

// Checks an optical oxygen sensor: reads until stable, rates the slope adjustment that reading
// calls for and keeps the record as the run's result. It writes nothing to the sensor or the
// database; a transfer is refused.
class LyrCheckStateMachine : public O2CalibrationStateMachine {
public:
    LyrCheckStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                         O2StepTiming timing = O2StepTiming());

    Status processEvent(proto::korvane::ds::calibration::Event event, std::shared_ptr<calib::EventData> data) override;

protected:
    void State_Initialized_EnterCb(O2CalStateMachineContext& run) override;
    StateId afterLastStep() const override { return proto::korvane::ds::calibration::kResultReady; }
    // The record is the result, and the check is done.
    void State_ResultReady_EnterCb(O2CalStateMachineContext& run) override;
    bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) override;
    void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) override;
    // The check changes nothing on the sensor, so its ends write nothing back: what another
    // client or the restorer wrote meanwhile stays.
    void State_Calibrating_StepFailed_EnterCb(O2CalStateMachineContext&) override {}
    void State_Failed_EnterCb(O2CalStateMachineContext&) override {}
    void State_Canceled_EnterCb(O2CalStateMachineContext&) override {}
    void endReplacedRun(O2CalStateMachineContext&) override {}
};

}  // namespace korvane::o2cal
