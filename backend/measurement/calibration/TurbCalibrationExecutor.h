#pragma once

#include <cstdint>
#include <mutex>

namespace korvane::core::lib::measurement::vex {

// The turbidity sensor computes its calibration itself: this calculator records the point the
// calibration is on and confirms every settled reading as a completed step.
//
// Threads: the run's step task feeds readings; the state machine's event and transition threads
// read the outcome for the result. Shared by the run's context. Locks: mutex guards all state.
class TurbCalibrationExecutor {
public:
    explicit TurbCalibrationExecutor(int32_t calibrationPoints);

    void Reset();
    // kCalib_Step_Completed for any reading; value and temperature are not evaluated.
    int32_t OnUpdate(uint32_t point, float value, float temperature);
    uint32_t GetCurrentPoint();
    int32_t GetCalibrationPoints() const { return calibrationPoints; }

private:
    int32_t calibrationPoints;
    int32_t status;
    std::mutex mutex;
    uint32_t currentPoint = 0;
};

}  // namespace korvane::core::lib::measurement::vex
