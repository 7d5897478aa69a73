/*
 * Repeats a session call until it is stopped, with pauses that grow up to a cap. begin and
 * requestStop flip the run state and step the run number under one mutex; runLoop alternates
 * runSession and waitForRetry and leaves once the run is found stopped. The context of the call in
 * progress is published to the stopping side only while the session runs.
 */
#include "StreamRunner.h"

#include <algorithm>

namespace korvane::utils::grpc {

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds initial, std::chrono::milliseconds cap)
    : initial(initial), cap(cap), current(initial) {}

// With 1 s initially and a cap of 8 s, short attempts give pauses of 1, 2, 4, 8 and 8 s; after an
// attempt of 9 s the pause is 1 s again.
std::chrono::milliseconds ReconnectBackoff::next(std::chrono::steady_clock::duration attemptDuration) {
    if (attemptDuration > cap) current = initial;
    const auto pause = current;
    current = std::min(current * 2, cap);
    return pause;
}

StreamRunner::StreamRunner(std::chrono::milliseconds initialBackoff, std::chrono::milliseconds maxBackoff,
                           Session session, AttemptEnded attemptEnded)
    : initialBackoff(initialBackoff),
      maxBackoff(maxBackoff),
      session(std::move(session)),
      attemptEnded(std::move(attemptEnded)) {}

StreamRunner::~StreamRunner() { stop(); }

bool StreamRunner::begin() {
    std::lock_guard<std::mutex> lock(mutex);
    if (running) return false;
    running = true;
    ++runNumber;
    return true;
}

void StreamRunner::start() {
    if (!begin()) return;
    const std::uint64_t run = currentRun();
    worker = std::thread([this, run] { runLoop(run); });
}

bool StreamRunner::run() {
    if (!begin()) return false;
    try {
        runLoop(currentRun());
    } catch (...) {
        requestStop();  // a session's exception ends the run; a later run starts afresh
        throw;
    }
    return true;
}

bool StreamRunner::requestStop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running) return false;
        running = false;
        ++runNumber;  // whatever the ended run still hands over is recognisably stale
        // Cancelling under the lock keeps the context alive: runSession must take the same mutex
        // to clear the pointer before its local context is destroyed.
        if (activeContext != nullptr) activeContext->TryCancel();
    }
    wakeUp.notify_all();
    return true;
}

void StreamRunner::stop() {
    requestStop();
    // The session or the callback may call this on the worker itself, and a thread cannot join
    // itself.
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id()) worker.join();
}

std::uint64_t StreamRunner::currentRun() const {
    std::lock_guard<std::mutex> lock(mutex);
    return runNumber;
}

void StreamRunner::runLoop(std::uint64_t run) {
    ReconnectBackoff backoff(initialBackoff, maxBackoff);
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!running) return;
        }
        const auto started = std::chrono::steady_clock::now();
        runSession(run);
        if (!waitForRetry(backoff.next(std::chrono::steady_clock::now() - started))) return;
    }
}

void StreamRunner::runSession(std::uint64_t run) {
    ::grpc::ClientContext context;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Checked again in the same lock that publishes the context: a stop after the loop's check
        // found no context to cancel, and the call would otherwise start regardless.
        if (!running) return;
        activeContext = &context;
    }
    ::grpc::Status status;
    try {
        status = session(context, run);
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        activeContext = nullptr;  // the context is gone: a stop must not cancel it
        throw;
    }
    bool stillRunning = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        activeContext = nullptr;
        stillRunning = running;
    }
    // Called without the mutex, so the callback may itself call requestStop or currentRun.
    attemptEnded(status, stillRunning);
}

bool StreamRunner::waitForRetry(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate ignores spurious wake-ups and also catches a stop made before the wait began.
    wakeUp.wait_until(lock, std::chrono::steady_clock::now() + delay, [this] { return !running; });
    return running;
}

}  // namespace korvane::utils::grpc
