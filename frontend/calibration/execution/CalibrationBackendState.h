#pragma once

namespace korvane::frontend::calibration_state {

// The states of a calibration run, as every kind's backend answers them.
enum State : int {
    kIdle = 0,
    kInitialized = 1,
    kDeterminingNextStep = 2,
    kStepInProgress = 3,
    kStepFailed = 4,
    kStepCompleted = 5,
    kCalibrationCompleted = 6,
    kResultReady = 7,
    kTransferringResult = 8,
    kResultTransferFailed = 9,
    kSucceeded = 10,
    kFailed = 11,
    kCancelled = 12,
};

}  // namespace korvane::frontend::calibration_state
