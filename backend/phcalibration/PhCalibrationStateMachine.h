#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/KindStateMachine.h"
#include "calibrationdata/KeepsRunResult.h"
#include "phcalibration/PhCalculator.h"

#include "measurement/StableMeasurementExecutor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvane::tessaro::vex::dto {
struct LiveDataDto;
}

namespace korvane::phcal {

// Pacing of a pH calibration step: one reading per interval, at most maxReadings.
struct PhStepTiming {
    std::chrono::milliseconds interval{1000};
    std::uint32_t maxReadings = 179;
};

// One live pH calibration run: checks the request and the sensor, measures each buffer on a
// step task and judges it with the pH calculator, builds the result, writes it into the sensor
// and stores it. Always held by std::shared_ptr.
class PhCalibrationStateMachine : public calib::KindStateMachine<PhCalStateMachineContext>,
                                 public sensor::KeepsRunResult<PhCalibrationStateMachine> {
public:
    using TemperatureSource = std::function<std::optional<double>()>;
    using StepTiming = PhStepTiming;

    PhCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                              TemperatureSource temperatureSource, PhCalculatorFactory calculatorFactory,
                              StepTiming timing = PhStepTiming());


    // Whether the sensor holds a kept result as its calibration in force; on kHeld the result
    // carries the sensor's id for it (PhCalibrationResultTransfer.cpp).
    static sensor::LeftCalibrationResults::Holding sensorHolds(core::lib::measurement::vex::VexSensorManager& sensors,
                                                              proto::korvane::ds::calibration::CalibrationResult& result);

protected:
    void State_Initialized_EnterCb(PhCalStateMachineContext& run) override;
    void countStep(PhCalStateMachineContext& run) override { run.advanceStep(); }
    void State_ResultReady_EnterCb(PhCalStateMachineContext& run) override;
    void State_Transferring_TransferringResult_EnterCb(PhCalStateMachineContext& run) override;

    // The step task (PhCalibrationStepTask.cpp).
    void runStepTask(const StepRun& step) override;

private:
    bool prepareStep(PhCalStateMachineContext& run, const StepRun& step);
    void runAutoRead(PhCalStateMachineContext& run, const StepRun& step);
    bool extractVoltageAndTemperature(const std::shared_ptr<const tessaro::vex::dto::LiveDataDto>& liveData,
                                      measurement::MeasValue& reading) const;
    void onAutoReadStable(PhCalStateMachineContext& run, const measurement::MeasValue& reading, const StepRun& step);

    // Result and transfer (PhCalibrationResultTransfer.cpp).
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(PhCalStateMachineContext& run) const;

    const TemperatureSource temperatureSource;
    const PhCalculatorFactory calculatorFactory;
    const StepTiming timing;
};

}  // namespace korvane::phcal
