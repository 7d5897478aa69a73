/*
 * Drives a WorkerPool on top of a Poco::ThreadPool with handlers that record, sleep or block, and
 * checks how many threads serve the queued sockets. The sockets are default-constructed and
 * unconnected, so one enqueue stands for one request. Handlers report through Served, on which the
 * test thread waits with a deadline; states the pool reaches on its own threads are polled with
 * eventually. The tests end in one order: stop the pool, wait until currentThreads is zero, then
 * join the Poco threads, while the locals captured by the handler still exist.
 */
#include "httpserver/WorkerPool.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using korvane::httpserver::WorkerPool;
using namespace std::chrono_literals;

namespace {

// What the workers of a pool did, for the test to wait on.
struct Served {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::set<std::thread::id> threads;

    void record() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        threads.insert(std::this_thread::get_id());
        changed.notify_all();
    }
    // Waits for a total since construction, not for a new record, so one made before the call is
    // not missed. Returns false if 30 seconds pass first.
    bool waitFor(int wanted) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 30s, [&] { return count >= wanted; });
    }
};

// Up to a deadline, for conditions the pool reaches on its own threads.
template <typename Condition>
bool eventually(Condition condition) {
    // The steady clock is monotonic, so setting the system time can neither stretch nor cut the
    // deadline.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(WorkerPool, RequestsOneAfterAnotherKeepTheirWorker) {
    Poco::ThreadPool threads(1, 8, 60);
    Served served;
    // Up to 8 workers are allowed here, so the single thread id at the end shows reuse and not a
    // limit of one.
    WorkerPool pool(threads, [&](Poco::Net::StreamSocket&) { served.record(); }, 8, 16, Poco::Timespan(60, 0));
    for (int i = 1; i <= 200; ++i) {
        ASSERT_TRUE(pool.enqueue(Poco::Net::StreamSocket()));
        ASSERT_TRUE(served.waitFor(i));
        // The next request comes once the worker waits again, as a client's next one would.
        ASSERT_TRUE(eventually([&] { return pool.waitingThreads() == 1; }));
    }
    // No thread is started per request: the worker that served one waits for the next.
    EXPECT_EQ(served.threads.size(), 1u);
    EXPECT_EQ(pool.currentThreads(), 1);
    pool.stop();
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 0; }));
    threads.joinAll();
}

TEST(WorkerPool, ConcurrentClientsDoNotStartAThreadPerRequest) {
    Poco::ThreadPool threads(1, 8, 60);
    Served served;
    WorkerPool pool(
        threads,
        [&](Poco::Net::StreamSocket&) {
            std::this_thread::sleep_for(200us);
            served.record();
        },
        8, 64, Poco::Timespan(60, 0));
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&pool] {
            // A refused request is tried again after a millisecond, so 4 clients with 100 requests
            // each bring exactly the 400 records waited for below.
            for (int i = 0; i < 100; ++i) {
                while (!pool.enqueue(Poco::Net::StreamSocket())) std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    for (std::thread& client : clients) client.join();
    ASSERT_TRUE(served.waitFor(400));
    // Workers wait for the next request instead of leaving whenever the queue is empty.
    EXPECT_LE(pool.startedThreads(), 8);
    pool.stop();
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 0; }));
    threads.joinAll();
}

TEST(WorkerPool, BusyWorkersGetCompanyUpToTheLimitAndAFullQueueRefuses) {
    Poco::ThreadPool threads(1, 8, 60);
    Served started;
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    WorkerPool pool(
        threads,
        [&](Poco::Net::StreamSocket&) {
            // Recorded before blocking, so waitFor(2) proves that both workers are busy and off
            // the queue before it is filled with three more.
            started.record();
            std::unique_lock<std::mutex> lock(gate);
            opened.wait(lock, [&] { return open; });
        },
        2, 3, Poco::Timespan(60, 0));
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(pool.enqueue(Poco::Net::StreamSocket())) << i;
    ASSERT_TRUE(started.waitFor(2));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.enqueue(Poco::Net::StreamSocket())) << i;
    EXPECT_EQ(pool.queued(), 3u);
    EXPECT_FALSE(pool.enqueue(Poco::Net::StreamSocket()));  // two served, three queued: full
    EXPECT_EQ(pool.currentThreads(), 2);
    {
        // Set under the mutex of the wait, or a worker between its test of open and its sleep
        // could miss the notification.
        std::lock_guard<std::mutex> lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(started.waitFor(5));
    EXPECT_EQ(started.threads.size(), 2u);
    pool.stop();
    EXPECT_FALSE(pool.enqueue(Poco::Net::StreamSocket()));
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 0; }));
    threads.joinAll();
}

TEST(WorkerPool, IdleWorkersLeaveButOneStays) {
    Poco::ThreadPool threads(1, 8, 60);
    Served started;
    // While this is set a handler does not return, so four requests need four workers at once and
    // the pool grows to its limit of 4.
    std::atomic<bool> hold{true};
    WorkerPool pool(
        threads,
        [&](Poco::Net::StreamSocket&) {
            started.record();
            while (hold) std::this_thread::sleep_for(1ms);
        },
        4, 8, Poco::Timespan(0, 200000));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool.enqueue(Poco::Net::StreamSocket()));
    ASSERT_TRUE(started.waitFor(4));
    EXPECT_EQ(pool.currentThreads(), 4);
    hold = false;
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 1; }));
    std::this_thread::sleep_for(500ms);  // past two idle times: the last one stays
    EXPECT_EQ(pool.currentThreads(), 1);
    // The worker that stayed must still serve: the total goes from 4 to 5.
    ASSERT_TRUE(pool.enqueue(Poco::Net::StreamSocket()));
    EXPECT_TRUE(started.waitFor(5));
    pool.stop();
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 0; }));
    threads.joinAll();
}

}  // namespace

namespace {

// The one worker of the pool waits "on its connection" after its first request; the second
// request, queued meanwhile, calls it away.
TEST(WorkerPool, AQueuedRequestCallsAWorkerThatWaitsOnItsConnection) {
    Poco::ThreadPool threads(1, 8, 60);
    Served served;
    std::atomic<bool> onConnection{false};
    std::atomic<bool> calledAway{false};
    // The handler needs the pool it is handed to, which does not exist yet when the lambda is
    // made. The pointer is set before the first enqueue, so no handler meets it null.
    WorkerPool* poolOf = nullptr;
    WorkerPool pool(
        threads,
        [&](Poco::Net::StreamSocket&) {
            WorkerPool& self = *poolOf;
            if (served.count == 0) {
                EXPECT_TRUE(self.beginWait());
                onConnection = true;
                pollfd event{self.waitFd(), POLLIN, 0};
                // poll gives 1 once waitFd is readable and 0 after 30 seconds, so a call that does
                // not come leaves calledAway false instead of hanging the test.
                calledAway = ::poll(&event, 1, 30000) == 1 && self.called();
                self.endWait();
            }
            served.record();
        },
        1, 8, Poco::Timespan(60, 0));
    poolOf = &pool;
    ASSERT_TRUE(pool.enqueue(Poco::Net::StreamSocket()));
    ASSERT_TRUE(eventually([&] { return onConnection.load(); }));
    ASSERT_TRUE(pool.enqueue(Poco::Net::StreamSocket()));
    ASSERT_TRUE(served.waitFor(2));
    EXPECT_TRUE(calledAway);
    EXPECT_FALSE(pool.called()) << "one call for one queued request";
    // Nothing queued: a worker may wait; a stopped pool lets none.
    EXPECT_TRUE(pool.beginWait());
    pool.endWait();
    pool.stop();
    EXPECT_FALSE(pool.beginWait());
    EXPECT_TRUE(eventually([&] { return pool.currentThreads() == 0; }));
    threads.joinAll();
}

}  // namespace
