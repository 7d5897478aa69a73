#pragma once

#include "o2calibration/O2CalibrationStateMachine.h"

namespace korvane::o2cal {

// Checks an optical oxygen sensor: reads until stable, rates the slope adjustment that reading
// calls for and keeps the record as the run's result. It writes nothing to the sensor or the
// database; a transfer is refused.
class LyrCheckStateMachine : public O2CalibrationStateMachine {
public:
    using O2CalibrationStateMachine::O2CalibrationStateMachine;

    Status processEvent(proto::korvane::ds::calibration::Event event, std::shared_ptr<calib::EventData> data) override;

protected:
    std::string stepFailedPrefix() const override { return "LYR Check step failed: "; }

    void State_Initialized_EnterCb(ContextPtr base) override;
    void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base) override;
    void State_ResultReady_EnterCb(ContextPtr base) override;
    bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step) override;
    void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step) override;
};

}  // namespace korvane::o2cal
