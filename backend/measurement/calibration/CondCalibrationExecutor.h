#pragma once

#include <cstdint>
#include <mutex>

namespace korvane::core::lib::measurement::vex {

struct CondCalibrationLimits {
    bool automaticCalibSupported;
    double defaultCellConstant;  // start of the search
    double minCellConstant;
    double maxCellConstant;
};

// Turns one stable reading of the 1413 µS/cm standard into a cell constant: the constant for
// which the conductance, compensated linearly (1.995 %/°C) to 25 °C, gives 1413 µS/cm.
//
// Threads: the run's step task feeds readings; the state machine's event and transition threads
// read the outcome for the result. Shared by the run's context. Locks: mutex guards all state.
class CondCalibrationExecutor {
public:
    static constexpr float kStandardValue = 1413.0f;

    CondCalibrationExecutor(bool autoCalibration, const CondCalibrationLimits& limits);

    void Reset();
    // Conductance in µS, temperature in °C. Always kCalib_Completed_ResultReady; a conductance
    // of 0 or below gives the cell constant -1.
    int32_t OnUpdate(float conductance, float temperature);
    float GetCellConstant();
    float GetCalibrationTemperature() const { return calibrationTemperature; }
    float GetStandardValue() const { return kStandardValue; }
    bool IsAutoCalibration() const { return autoCalibration; }

private:
    double searchCellConstant(float conductance, float temperature) const;

    bool autoCalibration;
    int32_t iteration = 1;
    float cellConstant = 0.0f;
    float calibrationTemperature = 0.0f;
    CondCalibrationLimits limits;
    int32_t status;
    std::mutex mutex;
};

}  // namespace korvane::core::lib::measurement::vex
