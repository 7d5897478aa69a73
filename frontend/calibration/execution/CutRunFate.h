#pragma once

#include "frontend/calibration/execution/CalibrationRunNotes.h"
#include "korvane_datastructures_calibration.pb.h"

#include <functional>
#include <optional>

namespace korvane::frontend {

// What the backend knows became of a run that was cut.
enum class CutRunFate {
    Stored,       // stored in the history and in force
    StoredElsewhereInForce,  // stored in the history; the sensor measures with a calibration made elsewhere
    NotTaken,     // nothing kept and nothing stored: the sensor was not written and keeps the calibration it had before
    Dropped,      // the backend settled its kept result unstored: the sensor shows a calibration in force that is not the run's
    NotKnownYet,  // the backend keeps the result until the sensor can say whether it took it
    Unreadable,   // the backend did not answer
    SetAside,     // the backend's kept result did not read and was set aside: not in the history
};

// A kind's question for its kept results (true when the backend answered it).
using KeptResultFatesCall = std::function<bool(const proto::korvane::ds::calibration::KeptResultFatesRequest&,
                                               proto::korvane::ds::calibration::KeptResultFatesResponse*)>;

struct CutRunQuestion {
    CalibrationRunNote run;
    KeptResultFatesCall keptResults;
    // Every result of the kind that is written into the sensor is kept until stored, and the
    // run has ended in the backend: then nothing kept and nothing stored means nothing written.
    bool noneKeptMeansNotTaken = false;
};

// Asks the backend what became of the run's kept result, then its calibration history (by the
// run's sensor and time). Blocks: call it off the GUI thread.
CutRunFate readCutRunFate(const CutRunQuestion& question);

// The fate the backend's answer for a run's kept results shows; nothing answered for it: empty.
std::optional<CutRunFate> fateOfKeptResults(const proto::korvane::ds::calibration::KeptResultFatesResponse& reply);

}  // namespace korvane::frontend
