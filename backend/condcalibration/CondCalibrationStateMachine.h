#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/KindStateMachine.h"
#include "calibrationdata/KeepsRunResult.h"

#include "korvane_datastructures_condcalibration.pb.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

namespace korvane::tessaro::vex::dto {
struct LiveDataDto;
}

namespace korvane::condcal {

// Pacing of the measuring step: one reading per interval, at most maxReadings without stability.
struct CondStepTiming {
    std::chrono::milliseconds interval{1000};
    std::uint32_t maxReadings = 179;
};

// Conductance (µS) and temperature (°C) of one reading.
using CondReading = std::pair<double, double>;

// One conductivity calibration run: the cell constant of a sensor against 1413 µS/cm, computed
// from a stable reading (automatic) or entered by the user (manual), written into the sensor,
// stored, and made the sensor's setting. Always held by std::shared_ptr.
class CondCalibrationStateMachine : public calib::KindStateMachine<CondCalStateMachineContext>,
                                   public sensor::KeepsRunResult<CondCalibrationStateMachine> {
public:
    CondCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                CondStepTiming timing = CondStepTiming());

    // Conductance of mode "Conductance" (µS) of parameter "Conductivity", temperature of mode
    // "Temperature" (°C) of parameter "Temperature"; false unless both are there.
    static bool extractConductanceAndTemperature(const tessaro::vex::dto::LiveDataDto& liveData, CondReading& values);


    // Whether the sensor holds a kept result as its calibration in force (its settings then
    // made to follow it); on kHeld the result carries the sensor's id for it.
    static sensor::LeftCalibrationResults::Holding sensorHolds(core::lib::measurement::vex::VexSensorManager& sensors,
                                                              proto::korvane::ds::calibration::CalibrationResult& result);

protected:
    void State_Initialized_EnterCb(CondCalStateMachineContext& run) override;
    // A manual run's result is the one the manager sets.
    void State_ResultReady_EnterCb(CondCalStateMachineContext& run) override;
    void State_Transferring_TransferringResult_EnterCb(CondCalStateMachineContext& run) override;

    // The measuring step (CondCalibrationStepTask.cpp).
    void runStepTask(const StepRun& step) override;

private:
    bool prepareCalibrationStep(CondCalStateMachineContext& run, const StepRun& step);
    void runAutoReadLoop(CondCalStateMachineContext& run, const StepRun& step);
    // Refreshes the sensor's live data; a failure is the run's last sensor error and fails the step.
    bool refreshSensorLiveData(CondCalStateMachineContext& run, const StepRun& step);
    // The conductance and temperature of the live data; false when it carries them not.
    static bool readConductanceAndTemperature(const std::shared_ptr<const tessaro::vex::dto::LiveDataDto>& liveData,
                                              CondReading& values);
    bool runCalibrationCalculator(CondCalStateMachineContext& run, const CondReading& values, const StepRun& step);

    // Result and transfer (CondCalibrationResultTransfer.cpp).
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(CondCalStateMachineContext& run) const;
    bool updateSensorSettings(CondCalStateMachineContext& run, const proto::korvane::ds::condcal::CondCalibrationResultInfo& info);

    const CondStepTiming timing;
};

}  // namespace korvane::condcal
