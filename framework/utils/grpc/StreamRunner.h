#pragma once

#include <grpcpp/client_context.h>
#include <grpcpp/support/status.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace korvane::utils::grpc {

// The pause before the next attempt of a server stream: from the initial value, doubled after
// each attempt up to the cap, and back to the initial value after an attempt that lived longer
// than the cap.
class ReconnectBackoff {
public:
    ReconnectBackoff(std::chrono::milliseconds initial, std::chrono::milliseconds cap);

    // The pause after an attempt that lasted attemptDuration.
    std::chrono::milliseconds next(std::chrono::steady_clock::duration attemptDuration);

private:
    std::chrono::milliseconds initial;
    std::chrono::milliseconds cap;
    std::chrono::milliseconds current;
};

// Keeps one server stream open until it is stopped: one attempt after another, with the
// back-off between them. The session makes one call on the context it is given and returns
// when the stream ends; the runner cancels that context on stop. An attempt is numbered, so
// that what it hands elsewhere can be recognised as coming from a run that has ended.
//
// Threads: the owner starts and stops from any thread; the attempts run on the owned worker (or
// the caller of run). Locks: mutex guards the run state and the active context, which stop
// cancels under it; wakeUp ends a back-off early.
class StreamRunner {
public:
    using Session = std::function<::grpc::Status(::grpc::ClientContext& context, std::uint64_t run)>;
    // After each attempt: its status and whether the runner is still running.
    using AttemptEnded = std::function<void(const ::grpc::Status& status, bool running)>;

    StreamRunner(std::chrono::milliseconds initialBackoff, std::chrono::milliseconds maxBackoff, Session session,
                 AttemptEnded attemptEnded);
    ~StreamRunner();

    StreamRunner(const StreamRunner&) = delete;
    StreamRunner& operator=(const StreamRunner&) = delete;

    // Runs the attempts on a worker thread of its own; nothing when already running.
    void start();
    // Ends the run: cancels the call in progress, ends a wait, joins the worker.
    void stop();

    // Runs the attempts on the calling thread until requestStop(); false when already running.
    // An exception of the session ends the run and leaves run().
    bool run();
    // Tells the attempts to end, from any thread; true when a run was in progress.
    bool requestStop();

    // The number of the current run (or the last one); a new run gets a new number.
    std::uint64_t currentRun() const;

private:
    bool begin();
    void runLoop(std::uint64_t run);
    void runSession(std::uint64_t run);
    bool waitForRetry(std::chrono::milliseconds delay);

    std::chrono::milliseconds initialBackoff;
    std::chrono::milliseconds maxBackoff;
    Session session;
    AttemptEnded attemptEnded;

    mutable std::mutex mutex;
    std::condition_variable wakeUp;
    bool running = false;
    std::uint64_t runNumber = 0;
    ::grpc::ClientContext* activeContext = nullptr;
    std::thread worker;
};

}  // namespace korvane::utils::grpc
