#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Process-wide record of SIGINT / SIGTERM. The signal handler only sets the flag and writes
// one byte to a pipe; a watcher thread turns that byte into the wake-up of every waiter.
//
// Threads: the signal handler sets the flag; the detached watcher thread notifies; any thread
// waits. Locks: mutex only pairs with condition (the flag is atomic).
struct TerminationState {
    std::atomic<bool> flag{false};
    std::mutex mutex;
    std::condition_variable condition;

    bool isSet() const { return flag.load(); }
    // Sleeps until the deadline or termination; true when termination was requested.
    bool waitFor(std::chrono::milliseconds timeout);
    template <class Clock, class Duration>
    bool waitUntil(const std::chrono::time_point<Clock, Duration>& deadline) {
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait_until(lock, deadline, [this] { return flag.load(); });
        return flag.load();
    }
};

TerminationState& GetTerminationState();
void OnTerminationSignal(int signalNumber);
void WaitForTermination(TerminationState& state);
