#include "measurementresults/SharedStoredReads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using korvane::vex::measurementresults::SharedStoredReads;

namespace {

SharedStoredReads::Read rowsNamed(const std::string& name, int count) {
    SharedStoredReads::Read read;
    for (int i = 0; i < count; ++i) read.rows.emplace_back().set_sample_id(name + std::to_string(i));
    read.status.set_successfull(true);
    return read;
}

// Returns once a second caller waits for the read running under key.
void awaitOneWaiting(SharedStoredReads& reads, const std::string& key) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reads.waiting(key) < 1) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no second caller joined the read";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(SharedStoredReads, ReadsAskedForTogetherReadOnceAndEachGetTheRows) {
    SharedStoredReads reads;
    std::atomic<int> calls{0};
    std::promise<void> started, release;
    auto first = std::async(std::launch::async, [&] {
        return reads.take("key", [&] {
            ++calls;
            started.set_value();
            release.get_future().wait();
            return rowsNamed("a", 3);
        });
    });
    started.get_future().wait();
    auto second = std::async(std::launch::async, [&] {
        return reads.take("key", [&] {
            ++calls;
            return rowsNamed("b", 1);
        });
    });
    // The other key is read apart even while the first runs.
    EXPECT_EQ(reads.take("other", [&] { return rowsNamed("c", 2); })->rows.size(), 2u);
    awaitOneWaiting(reads, "key");
    release.set_value();
    const auto firstRows = first.get();
    const auto secondRows = second.get();
    EXPECT_EQ(firstRows, secondRows);  // one set of rows, not a copy each
    ASSERT_EQ(firstRows->rows.size(), 3u);
    EXPECT_EQ(firstRows->rows[2].sample_id(), "a2");
    EXPECT_TRUE(firstRows->status.successfull());
    EXPECT_EQ(calls, 1);
    // A read asked for after the first ended reads anew.
    EXPECT_EQ(reads.take("key", [&] { return rowsNamed("d", 1); })->rows.at(0).sample_id(), "d0");
}

TEST(SharedStoredReads, AFailedReadReachesEveryoneWaitingAndIsNotKept) {
    SharedStoredReads reads;
    std::promise<void> started, release;
    auto first = std::async(std::launch::async, [&] {
        return reads.take("key", [&]() -> SharedStoredReads::Read {
            started.set_value();
            release.get_future().wait();
            throw std::runtime_error("lost");
        });
    });
    started.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return reads.take("key", [] { return rowsNamed("b", 1); }); });
    awaitOneWaiting(reads, "key");
    release.set_value();
    EXPECT_THROW(first.get(), std::runtime_error);
    EXPECT_THROW(second.get(), std::runtime_error);
    EXPECT_EQ(reads.take("key", [] { return rowsNamed("c", 1); })->rows.size(), 1u);
}
