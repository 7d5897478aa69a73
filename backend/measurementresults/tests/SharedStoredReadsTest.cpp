/*
 * Checks how callers asking for the same key share one running read. A producer passed to take
 * appends batches and returns a status, while the test thread holds it back with a promise, so the
 * test can look at the sharing before the read ends. Readers then visit the batches through the
 * handles that take returned. The cases cover delivery during the read, a failed or throwing
 * producer, and a new read once the earlier one has ended.
 */
#include "measurementresults/SharedStoredReads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using korvane::vex::StoredResultBatches;
using korvane::vex::measurementresults::SharedStoredReads;

namespace {

// Ids count from 0, so batchNamed("a", 2) holds a0 and a1; the prefix shows which producer made a
// batch.
StoredResultBatches::Batch batchNamed(const std::string& name, int count) {
    StoredResultBatches::Batch batch;
    for (int i = 0; i < count; ++i) batch.emplace_back().set_sample_id(name + std::to_string(i));
    return batch;
}

StoredResultBatches::Status succeeded() {
    StoredResultBatches::Status status;
    status.set_successfull(true);
    return status;
}

// The sample ids of every batch in order; false when the read failed.
bool sampleIds(const StoredResultBatches& batches, std::vector<std::string>& ids) {
    // Ids gathered before a failure stay in the vector, so a caller can check both the false
    // result and what arrived before it.
    return batches.forEachBatch([&](const StoredResultBatches::Batch& batch) {
        for (const auto& results : batch) ids.push_back(results.sample_id());
    });
}

// Returns once a second caller joined the read running under key.
void awaitOneWaiting(SharedStoredReads& reads, const std::string& key) {
    // The deadline turns a join that does not happen into a test failure instead of an endless
    // loop. ASSERT_LT leaves only this helper, not the calling test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reads.waiting(key) < 1) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no second caller joined the read";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(SharedStoredReads, ReadsAskedForTogetherReadOnceAndEachTakesTheBatchesAsTheyCome) {
    SharedStoredReads reads;
    std::atomic<int> calls{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto first = reads.take("key", [&](StoredResultBatches& batches) {
        ++calls;
        // a0 and a1 are published before the producer blocks, so anything a reader sees before
        // release comes from an unfinished read.
        batches.append(batchNamed("a", 2));
        released.wait();
        batches.append(batchNamed("b", 1));
        return succeeded();
    });
    // This producer is expected not to run: if it did, calls would reach 2 and x0 would turn up
    // among the ids.
    auto second = reads.take("key", [&](StoredResultBatches& batches) {
        ++calls;
        batches.append(batchNamed("x", 1));
        return succeeded();
    });
    EXPECT_EQ(first.batches(), second.batches());  // one set of batches, not a copy each
    // Only the caller that joined counts as waiting; the one that started the read does not.
    EXPECT_EQ(reads.waiting("key"), 1);
    // The first batch reaches a reader while the read still runs.
    std::promise<void> firstSeen;
    // The visit lasts until the read ends, so it needs its own thread; on the test thread it would
    // block before release is set.
    auto visits = std::async(std::launch::async, [&] {
        std::vector<std::string> ids;
        const bool read = second.batches()->forEachBatch([&](const StoredResultBatches::Batch& batch) {
            // A promise can be set only once, and ids is empty only on the first batch, so the
            // later b0 batch skips this.
            if (ids.empty()) firstSeen.set_value();
            for (const auto& results : batch) ids.push_back(results.sample_id());
        });
        return std::make_pair(read, ids);
    });
    ASSERT_EQ(firstSeen.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    {
        // The other key is read apart even while the first runs.
        auto other = reads.take("other", [&](StoredResultBatches& batches) {
            batches.append(batchNamed("c", 2));
            return succeeded();
        });
        EXPECT_FALSE(other.batches()->empty());
    }
    release.set_value();
    const auto [read, ids] = visits.get();
    EXPECT_TRUE(read);
    EXPECT_EQ(ids, (std::vector<std::string>{"a0", "a1", "b0"}));
    // A second pass over the same batches, after the read ended, gives the same ids: visiting does
    // not use them up.
    std::vector<std::string> again;
    EXPECT_TRUE(sampleIds(*first.batches(), again));
    EXPECT_EQ(again, ids);
    EXPECT_EQ(calls, 1);
    // A read asked for after the first ended reads anew.
    auto later = reads.take("key", [&](StoredResultBatches& batches) {
        // first and second are still held here, so d0 shows that sharing stops when the read ends,
        // not when its handles go away.
        batches.append(batchNamed("d", 1));
        return succeeded();
    });
    std::vector<std::string> fresh;
    EXPECT_TRUE(sampleIds(*later.batches(), fresh));
    EXPECT_EQ(fresh, std::vector<std::string>{"d0"});
}

TEST(SharedStoredReads, AReadFailingMidwayReachesEveryReaderAfterItsFirstBatchesAndIsNotKept) {
    SharedStoredReads reads;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto first = reads.take("key", [&](StoredResultBatches& batches) {
        batches.append(batchNamed("a", 2));
        released.wait();
        // The success flag is left at its default of false; only the error text is set.
        StoredResultBatches::Status failed;
        failed.mutable_error()->set_text("lost");
        return failed;
    });
    // Had this producer run, second would succeed with no ids, which the checks in the loop below
    // would catch.
    auto second = reads.take("key", [](StoredResultBatches&) { return succeeded(); });
    // The read must not end before second has joined it, or second would start a read of its own.
    awaitOneWaiting(reads, "key");
    release.set_value();
    for (const auto* taken : {&first, &second}) {
        std::vector<std::string> ids;
        EXPECT_FALSE(sampleIds(*taken->batches(), ids));
        EXPECT_EQ(ids, (std::vector<std::string>{"a0", "a1"}));
        EXPECT_EQ(taken->batches()->wait().error().text(), "lost");
    }
    // A reader that throws fails its read the same way.
    auto thrown = reads.take("key", [](StoredResultBatches&) -> StoredResultBatches::Status {
        throw std::runtime_error("broken");
    });
    EXPECT_FALSE(thrown.batches()->wait().successfull());
    EXPECT_EQ(thrown.batches()->wait().error().text(), "broken");
}
