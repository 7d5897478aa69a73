#pragma once

#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace korvane::vex {

// Stored measurement results that arrive in batches while they are read. One reader appends
// the batches in order and then finishes; any number of exports take them in that order, each
// as soon as it arrived, or wait for the whole set.
//
// Threads: the stored read's thread appends and finishes; each export's thread takes or waits.
// Shared through std::shared_ptr by the read and its exports. Locks: mutex guards the batches and
// the end status; changed is signalled on every append and at the finish.
class StoredResultBatches {
public:
    using Batch = std::vector<proto::korvane::ds::measurement::MeasurementResults>;
    using Status = proto::korvane::ds::status::RequestStatus;

    void append(Batch batch);
    // The read ended: successfully, or with the error in status.
    void finish(const Status& status);

    // Calls visit with each batch in order, waiting for the next until the read ended. True
    // when the read succeeded; after a failure the batches before it were visited.
    bool forEachBatch(const std::function<void(const Batch&)>& visit) const;
    // Waits for the end of the read and answers how it ended.
    const Status& wait() const;
    // Whether the read gave no results; waits for its end.
    bool empty() const;
    // Whether the read gives any results: waits only for its first batch or its end.
    bool anyResults() const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Batch> batches;  // a deque keeps the batches in place while more are appended
    bool finished = false;
    Status status;
};

}  // namespace korvane::vex
