#pragma once

#include "calibration/CalibrationStateMachine.h"
#include "o2calibration/O2CalStateMachineContext.h"
#include "sensorclient/VexApiStatus.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::core::lib::measurement::vex {
class VexSensorManager;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}
namespace korvane::tessaro::vex::dto {
struct LiveDataDto;
}

namespace korvane::o2cal {

// Pacing of an oxygen step: one reading per interval until stable, one calculation per
// iteration interval after that, at most maxReadings unstable readings. A BOD-probe run polls
// the probe once per bodPollInterval, at most bodMaxPolls times for its point and bodIdlePolls
// times for the idle probe after the accept.
struct O2StepTiming {
    std::chrono::milliseconds readingInterval{1000};
    std::chrono::milliseconds iterationInterval{3000};
    std::uint32_t maxReadings = 179;
    std::chrono::milliseconds bodPollInterval{1000};
    int bodMaxPolls = 180;
    int bodIdlePolls = 10;
};

// One stable partial pressure (mbar) and temperature (°C) of the sensor.
struct OxygenReading {
    double partialPressure = 0.0;
    double temperature = 0.0;
};

// Calibrates an optical oxygen sensor's slope adjustment by iteration against air pressure (or
// a reference value in adjust mode). The runtime settings read at initialisation are written
// back on every unsuccessful end and, with the new slope adjustment, at the transfer. Its state
// hooks are virtual so that the check and the BOD-probe run replace single ones. Always held by
// std::shared_ptr.
class O2CalibrationStateMachine : public calib::CalibrationStateMachine {
public:
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ContextPtr = std::shared_ptr<calib::StateMachineContext>;
    using LiveDataPtr = std::shared_ptr<const tessaro::vex::dto::LiveDataDto>;

    O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                              O2StepTiming timing = O2StepTiming());

    std::shared_ptr<O2CalStateMachineContext> getContext() const { return context; }

    // Ends a replaced run as a cancel does: the step stops and the saved settings go back.
    void retire() override;

    // Found when the record has "DissolvedOxygen"/"PartialPressure" in mbar and
    // "Temperature"/"Temperature" in °C.
    static std::optional<OxygenReading> extractPartialPressureAndTemperature(const LiveDataPtr& liveData);

protected:
    ContextPtr runContext() const override { return context; }
    std::string logPrefix() const override { return "O2CalibStateMachine : "; }
    // The start of every step failure message.
    virtual std::string stepFailedPrefix() const { return "O2 Calibration step failed: "; }

    virtual void State_Initialized_EnterCb(ContextPtr base);
    virtual void State_Calibrating_DeterminingNextStep_EnterCb(ContextPtr base);
    virtual void State_Calibrating_StepInProgress_EnterCb(ContextPtr base);
    virtual void State_Calibrating_StepInProgress_ExitCb(ContextPtr base);
    virtual void State_Canceled_EnterCb(ContextPtr base);
    virtual void State_ResultReady_EnterCb(ContextPtr base);
    virtual void State_Transferring_TransferringResult_EnterCb(ContextPtr base);
    virtual bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step);
    virtual void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step);

    void State_Calibrating_StepFailed_EnterCb(ContextPtr base);
    void State_Failed_EnterCb(ContextPtr base);

    // The checks every initialisation makes, with the messages of prefix ("O2 Calibration"):
    // the request from the last event, the sensor and its runtime settings.
    struct InitData {
        std::shared_ptr<proto::korvane::ds::o2cal::O2CalibrationInitRequest> request;
        std::shared_ptr<core::lib::measurement::vex::VexLyrSensor> sensor;
        std::shared_ptr<tessaro::vex::dto::LyrRuntimeSettingsDto> settings;
    };
    std::optional<InitData> readInitData(O2CalStateMachineContext& run, const std::string& prefix);

    // Reads until the reading is stable: the cap, the live data and its two values each cycle.
    // Empty when the step ended (cancelled or failed, the failure reported).
    std::optional<OxygenReading> readUntilStable(O2CalStateMachineContext& run, const StepRun& step);
    // One cycle's checks and reading; empty after a reported failure.
    std::optional<OxygenReading> readOnce(O2CalStateMachineContext& run, const StepRun& step);
    // The air pressure in mbar; a failed read or a value that is not a positive finite number
    // fails the step.
    std::optional<float> readAirPressure(O2CalStateMachineContext& run, const StepRun& step);
    void failStep(O2CalStateMachineContext& run, const StepRun& step, Status status, const std::string& reason);
    // Writes runtime settings for the step unless it has been cancelled; the restore hooks
    // wait for a write in flight, so nothing of a finished step reaches the sensor after them.
    core::lib::measurement::vex::VexApiStatus writeStepSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                                const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // The saved runtime settings back to the sensor; false only when the write failed.
    bool restoreSavedSettings(O2CalStateMachineContext& run);
    // The mean temperature of the stable readings; 0 without any.
    static double meanTemperature(const O2CalStateMachineContext& run);
    // The result record of a run with this slope adjustment, rating and air pressure.
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(O2CalStateMachineContext& run,
                                                                                   double slope, double airPressure) const;

    const std::shared_ptr<O2CalStateMachineContext> context;
    const SensorManagerPtr sensorManager;
    const CalibrationDbPtr calibrationDb;
    const O2StepTiming timing;

private:
    void runStepTask(const StepRun& step);
    // true when iterating is over (an outcome was reported).
    bool runCalibrationCalculator(O2CalStateMachineContext& run, const StepRun& step, const OxygenReading& reading);
    void restoreOnEnd(ContextPtr base, const std::string& wrongContext, const std::string& writeFailed);
    void transfer(O2CalStateMachineContext& run);

    std::mutex sensorWrites;
};

}  // namespace korvane::o2cal
