#pragma once

#include "calibrationdata/AcceptedResult.h"
#include "calibrationdata/LeftCalibrationResults.h"

#include <memory>

namespace korvane::sensor {

// The keep members of a kind's machine (Machine, which derives from this) whose runs keep their
// result from just before the sensor write until it is stored: what the kind's manager wires
// (keepResultsIn) and asks (keeps).
// Threads: keepResultsIn before the run starts; keeps and retriesWriteOf from any thread.
template <typename Machine>
class KeepsRunResult {
public:
    using KeptResult = PendingCalibrationResults::CalibrationResult;

    // Where the result is kept; none by default.
    void keepResultsIn(std::shared_ptr<PendingCalibrationResults> store) { accepted.keepIn(std::move(store)); }
    // Whether the kept result is this live run's, which its transfer stores itself.
    bool keeps(const KeptResult& kept) const {
        return runOwnsSensor(static_cast<const Machine&>(*this), kept.device_id()) && accepted.isRunsOwn(kept);
    }
    // Whether the kept result is this run's, stopped at a failed transfer whose Retry writes it again.
    bool retriesWriteOf(const KeptResult& kept) const {
        return runRetriesWrite(static_cast<const Machine&>(*this), kept.device_id()) && accepted.isRunsOwn(kept);
    }

protected:
    AcceptedResult accepted;
};

}  // namespace korvane::sensor
