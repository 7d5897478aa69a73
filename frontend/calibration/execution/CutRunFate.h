#pragma once

#include "frontend/calibration/execution/CalibrationRunNotes.h"

namespace korvane::frontend {

// What the backend knows became of a run that was cut.
enum class CutRunFate {
    Stored,       // the history holds a calibration of the run's sensor made since the run began
    NotTaken,     // none, and the run never reached its transfer: the sensor is as before
    NotKnownYet,  // none yet, but the sensor may have taken the result: the backend stores it once it sees so
    Unreadable,   // the backend did not answer
};

// Asks the backend's calibration history (by the run's sensor and time). Blocks: call it off
// the GUI thread.
CutRunFate readCutRunFate(const CalibrationRunNote& run);

}  // namespace korvane::frontend
