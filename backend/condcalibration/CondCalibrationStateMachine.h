#pragma once

#include "calibration/CalStateMachineContexts.h"
#include "calibration/CalibrationStateMachine.h"

#include "korvane_datastructures_condcalibration.pb.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

namespace korvane::core::lib::measurement::vex {
class VexSensorManager;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}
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
class CondCalibrationStateMachine : public calib::CalibrationStateMachine {
public:
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ContextPtr = std::shared_ptr<calib::StateMachineContext>;

    CondCalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                CondStepTiming timing = CondStepTiming());

    std::shared_ptr<CondCalStateMachineContext> getContext() const { return context; }

    // Conductance of mode "Conductance" (µS) of parameter "Conductivity", temperature of mode
    // "Temperature" (°C) of parameter "Temperature"; false unless both are there.
    static bool extractConductanceAndTemperature(const tessaro::vex::dto::LiveDataDto& liveData, CondReading& values);

protected:
    ContextPtr runContext() const override { return context; }
    std::string logPrefix() const override { return "CondCalibStateMachine : "; }

private:
    void State_Initialized_EnterCb(ContextPtr base);
    void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_EnterCb(ContextPtr base);
    void State_Calibrating_StepInProgress_ExitCb(ContextPtr base);
    void State_ResultReady_EnterCb(ContextPtr base);
    void State_Transferring_TransferringResult_EnterCb(ContextPtr base);
    void State_CheckContext_EnterCb(ContextPtr base);

    void initialize(CondCalStateMachineContext& run);
    void reportFailure(calib::StateMachineContext& run, StateId target, Status status, const std::string& message);

    // The measuring step (CondCalibrationStepTask.cpp).
    void stepInProgressTask(const StepRun& step);
    bool prepareCalibrationStep(CondCalStateMachineContext& run, const StepRun& step);
    void runAutoReadLoop(CondCalStateMachineContext& run, const StepRun& step);
    bool runCalibrationCalculator(CondCalStateMachineContext& run, const CondReading& values, const StepRun& step);

    // Result and transfer (CondCalibrationResultTransfer.cpp).
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(CondCalStateMachineContext& run) const;
    bool sendResultToSensor(CondCalStateMachineContext& run, const proto::korvane::ds::condcal::CondCalibrationResultInfo& info);
    bool attachSensorCalibrationId(CondCalStateMachineContext& run, proto::korvane::ds::calibration::CalibrationResult& result,
                                   proto::korvane::ds::condcal::CondCalibrationResultInfo& info);
    bool persistResult(CondCalStateMachineContext& run, const proto::korvane::ds::calibration::CalibrationResult& result);
    bool updateSensorSettings(CondCalStateMachineContext& run, const proto::korvane::ds::condcal::CondCalibrationResultInfo& info);

    const std::shared_ptr<CondCalStateMachineContext> context;
    const SensorManagerPtr sensorManager;
    const CalibrationDbPtr calibrationDb;
    const CondStepTiming timing;
};

}  // namespace korvane::condcal
