#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/CalibrationStateMachine.h"
#include "phcalibration/PhCalculator.h"

#include "measurement/StableMeasurementExecutor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvane::core::lib::measurement::vex {
class VexSensorManager;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}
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
class PhCalibrationStateMachine : public calib::CalibrationStateMachine {
public:
    using TemperatureSource = std::function<std::optional<double>()>;
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ContextPtr = std::shared_ptr<calib::StateMachineContext>;

    using StepTiming = PhStepTiming;

    PhCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                              TemperatureSource temperatureSource, PhCalculatorFactory calculatorFactory,
                              StepTiming timing = PhStepTiming());

    std::shared_ptr<PhCalStateMachineContext> getContext() const { return context; }

protected:
    ContextPtr runContext() const override { return context; }
    std::string logPrefix() const override { return "PhCalibStateMachine : "; }

private:
    void State_Initialized_EnterCb(ContextPtr base);
    void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_ExitCb(ContextPtr base);
    void State_ResultReady_EnterCb(ContextPtr base);
    void State_Transferring_TransferringResult_EnterCb(ContextPtr base);
    void State_CheckContext_EnterCb(ContextPtr base);

    void initialize(PhCalStateMachineContext& run);
    void reportFailure(calib::StateMachineContext& run, StateId target, Status status, const std::string& message);

    // The step task (PhCalibrationStepTask.cpp).
    void runStepTask(const StepRun& step);
    bool prepareStep(PhCalStateMachineContext& run, const StepRun& step);
    void runAutoRead(PhCalStateMachineContext& run, const StepRun& step);
    bool extractVoltageAndTemperature(const std::shared_ptr<const tessaro::vex::dto::LiveDataDto>& liveData,
                                      measurement::MeasValue& reading) const;
    void onAutoReadStable(PhCalStateMachineContext& run, const measurement::MeasValue& reading, const StepRun& step);

    // Result and transfer (PhCalibrationResultTransfer.cpp).
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(PhCalStateMachineContext& run) const;
    bool sendResultToSensor(PhCalStateMachineContext& run, const proto::korvane::ds::phcal::PhCalibrationResultInfo& info);
    bool attachSensorCalibrationId(PhCalStateMachineContext& run, proto::korvane::ds::calibration::CalibrationResult& result,
                                   proto::korvane::ds::phcal::PhCalibrationResultInfo& info);
    bool persistResult(PhCalStateMachineContext& run, const proto::korvane::ds::calibration::CalibrationResult& result);

    const std::shared_ptr<PhCalStateMachineContext> context;
    const SensorManagerPtr sensorManager;
    const CalibrationDbPtr calibrationDb;
    const TemperatureSource temperatureSource;
    const PhCalculatorFactory calculatorFactory;
    const StepTiming timing;
};

}  // namespace korvane::phcal
