/*
 * Hands batches from a reading thread to waiting exports; each wait tests the state under the
 * mutex, so a signal sent before the wait began is not missed.
 */
#include "export/StoredResultBatches.h"

namespace korvane::vex {

void StoredResultBatches::append(Batch batch) {
    // Empty batches are dropped, so a non-empty deque proves that there are results, which empty
    // and anyResults rely on.
    if (batch.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        batches.push_back(std::move(batch));
    }
    changed.notify_all();
}

void StoredResultBatches::finish(const Status& ended) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        status = ended;
        finished = true;
    }
    changed.notify_all();
}

bool StoredResultBatches::forEachBatch(const std::function<void(const Batch&)>& visit) const {
    for (std::size_t next = 0;; ++next) {
        const Batch* batch = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return finished || next < batches.size(); });
            // Tested before the end of the read, so batches that arrived ahead of finish are still
            // visited after it.
            if (next < batches.size())
                batch = &batches[next];
            else
                return status.successfull();
        }
        // Called without the lock, so a slow visit does not hold up append.
        visit(*batch);
    }
}

const StoredResultBatches::Status& StoredResultBatches::wait() const {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return finished; });
    return status;
}

bool StoredResultBatches::empty() const {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return finished; });
    return batches.empty();
}

bool StoredResultBatches::anyResults() const {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return finished || !batches.empty(); });
    return !batches.empty();
}

}  // namespace korvane::vex
