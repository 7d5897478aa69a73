// The reconnecting stream runner: its back-off schedule, and stopping while it waits, while it
// streams and when it runs on the calling thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

#include "ClientTestServer.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/StreamRunner.h"

using namespace std::chrono_literals;
using korvane::utils::grpc::ReconnectBackoff;
using korvane::utils::grpc::StreamRunner;
using grpc::korvane::clienttest::Note;

TEST(ReconnectBackoff, DoublesToTheCapAndResetsOnlyAfterALongerAttempt) {
    ReconnectBackoff backoff(500ms, 10000ms);
    std::vector<std::chrono::milliseconds> pauses;
    for (int i = 0; i < 7; ++i) pauses.push_back(backoff.next(5ms));
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 2000ms, 4000ms, 8000ms, 10000ms, 10000ms}));
    EXPECT_EQ(backoff.next(12s), 500ms) << "a stream that lived 12 s starts over";
    EXPECT_EQ(backoff.next(5ms), 1000ms);
    EXPECT_EQ(backoff.next(10s), 2000ms) << "exactly the cap is no reset";
}

namespace {

struct Counting {
    std::atomic<int> attempts{0};
    std::atomic<int> notes{0};
    std::atomic<int> endedWhileRunning{0};
    std::atomic<int> endedStopped{0};
};

StreamRunner notesRunner(const std::string& target, Counting& counts, std::chrono::milliseconds initial,
                         std::chrono::milliseconds cap) {
    auto stub = std::shared_ptr<grpc::korvane::clienttest::ClientTestService::Stub>(
        grpc::korvane::clienttest::ClientTestService::NewStub(korvane::utils::grpc::makeClientChannel(target)));
    return StreamRunner(
        initial, cap,
        [stub, &counts](grpc::ClientContext& context, std::uint64_t) {
            ++counts.attempts;
            auto reader = stub->Notes(&context, Note());
            Note note;
            while (reader->Read(&note)) ++counts.notes;
            return reader->Finish();
        },
        [&counts](const grpc::Status&, bool running) { ++(running ? counts.endedWhileRunning : counts.endedStopped); });
}

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

TEST(StreamRunner, StopWhileWaitingEndsAtOnceWithoutAnotherAttempt) {
    Counting counts;
    auto runner = notesRunner("127.0.0.1:1", counts, 10s, 10s);
    runner.start();
    ASSERT_TRUE(eventually([&] { return counts.endedWhileRunning == 1; }));
    const auto started = std::chrono::steady_clock::now();
    runner.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    EXPECT_EQ(counts.attempts, 1);
}

TEST(StreamRunner, ReconnectsAfterTheStreamEnds) {
    ClientTestServer server(ClientTestServer::Mode::Echo);
    server.notesPerStream = 3;
    server.hangAfterNotes = false;
    Counting counts;
    auto runner = notesRunner(server.target(), counts, 10ms, 50ms);
    runner.start();
    ASSERT_TRUE(eventually([&] { return counts.attempts >= 3 && counts.notes >= 6; }));
    runner.stop();
    EXPECT_GE(counts.endedWhileRunning, 2) << "the ended streams were reported while running";
}

TEST(StreamRunner, StopCancelsAStreamInProgress) {
    ClientTestServer server(ClientTestServer::Mode::Echo);
    server.notesPerStream = 3;
    Counting counts;
    auto runner = notesRunner(server.target(), counts, 10ms, 50ms);
    runner.start();
    ASSERT_TRUE(eventually([&] { return counts.notes >= 3; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(counts.attempts, 1) << "a stream still open is not left";
    const auto started = std::chrono::steady_clock::now();
    runner.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(counts.endedStopped, 1) << "the cancelled attempt reports that the run was stopped";
    EXPECT_EQ(counts.endedWhileRunning, 0);
}

TEST(StreamRunner, RunsOnTheCallingThreadUntilAskedToStop) {
    Counting counts;
    auto runner = notesRunner("127.0.0.1:1", counts, 20ms, 40ms);
    EXPECT_FALSE(runner.requestStop()) << "nothing runs yet";
    auto running = std::async(std::launch::async, [&] { return runner.run(); });
    ASSERT_TRUE(eventually([&] { return counts.attempts >= 3; }));
    EXPECT_TRUE(runner.requestStop());
    ASSERT_EQ(running.wait_for(2s), std::future_status::ready);
    EXPECT_TRUE(running.get());
    EXPECT_FALSE(runner.requestStop());
}

TEST(StreamRunner, AnExceptionOfTheSessionEndsTheRunAndANewRunStartsAfresh) {
    int attempts = 0;
    StreamRunner* self = nullptr;
    StreamRunner runner(
        10ms, 10ms,
        [&](grpc::ClientContext&, std::uint64_t) {
            if (++attempts == 1) throw std::runtime_error("from the callback");
            self->requestStop();
            return grpc::Status::OK;
        },
        [](const grpc::Status&, bool) {});
    self = &runner;
    EXPECT_THROW(runner.run(), std::runtime_error);
    EXPECT_FALSE(runner.requestStop()) << "the run ended with the exception; nothing is left to cancel";
    EXPECT_TRUE(runner.run()) << "a new run starts";
    EXPECT_EQ(attempts, 2);
}
