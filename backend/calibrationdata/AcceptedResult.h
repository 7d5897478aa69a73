#pragma once

#include "calibrationdata/PendingCalibrationResults.h"

#include <memory>
#include <mutex>
#include <string>

namespace korvane::sensor {

// The result of a run on a sensor that calibrates itself, from just before the accept that has
// the sensor make its calibration until the result is stored: kept on disk (when a store is
// set) so that a cut run leaves it to be settled by what the sensor then holds.
// Threads: keep, toStore and stored from the run's transfer (one at a time, under the machine's
// mutex); isRunsOwn from any thread.
class AcceptedResult {
public:
    using CalibrationResult = PendingCalibrationResults::CalibrationResult;

    void keepIn(std::shared_ptr<PendingCalibrationResults> directory) { store = std::move(directory); }

    // The run's result as the accept leaves it; false when it could not be kept on disk.
    bool keep(std::shared_ptr<CalibrationResult> accepted);
    // What the transfer says after keep failed: that the result could not be kept, and why.
    std::string notKeptText() const;
    // A copy of what keep took (once it has), created and edited now, for the store.
    std::shared_ptr<CalibrationResult> toStore(const std::string& now) const;
    // The result is in the history: nothing is kept for it any more, and its fate says so, with
    // whether the sensor measures with a newer calibration made elsewhere.
    void stored(bool elsewhereInForce = false);
    // The same, its fate naming the sensor's record the history holds (asStored: the run's kept
    // result completed with it).
    void stored(const CalibrationResult& asStored, bool elsewhereInForce);
    // The sensor shows another record in force and not the run's: nothing is kept any more.
    void notTaken();
    // Whether a kept result is the one this run kept.
    bool isRunsOwn(const CalibrationResult& other) const;

private:
    std::shared_ptr<PendingCalibrationResults> store;
    std::shared_ptr<const CalibrationResult> kept;
    mutable std::mutex itemMutex;  // guards item
    std::string item;
    std::string whyNotKept;
};

}  // namespace korvane::sensor
