#pragma once

#include <cstdint>
#include <mutex>

namespace korvane::core::lib::measurement::vex {

// Calibrates an optical oxygen sensor's slope factor by iteration: each settled reading is
// compared with the expected value (air-saturated water, or a reference concentration in
// adjust mode); a ratio within 0.9995..1.0005 accepts the slope, attempts 1 to 4 outside it
// propose slope / ratio, the fifth fails.
//
// Threads: the run's step task feeds readings; the state machine's event and transition threads
// read the outcome for the result. Shared by the run's context. Locks: mutex guards all state.
class LyrCalibrationExecutor {
public:
    explicit LyrCalibrationExecutor(float initialSlope);
    LyrCalibrationExecutor(float initialSlope, bool adjustMode, float referenceValue);

    void Reset(float initialSlope);
    // measured in mbar, temperature in °C, air pressure in mbar. kCalib_Completed_ResultReady,
    // kCalib_Wait_Next_Itreration or kCalib_Failed_MaxIterationReached.
    int32_t OnUpdate(float measured, float temperature, float airPressure, float salinity);
    float GetSlope();
    float GetAirPressure();

private:
    // The expected / compared ratio of a reading; NaN when there is none to be had.
    float readingRatio(float measured, float temperature, float airPressure, float salinity) const;

    float slope;
    int32_t iteration = 1;
    float ratio = 0.0f;
    float airPressure = 0.0f;
    int32_t status;
    std::mutex mutex;
    bool adjustMode;
    float referenceValue;
};

}  // namespace korvane::core::lib::measurement::vex
