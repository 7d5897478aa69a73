#pragma once

#include <Poco/Task.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace korvane::utils {

// A callable as a Poco task. The callable receives a query that answers true once the task
// has been cancelled.
//
// Threads: a Poco pool thread runs it; any thread cancels or waits for its end. Locks: endMutex
// pairs with ended only (the flags are atomic).
class Task : public Poco::Task {
public:
    using CancellationQuery = std::function<bool()>;
    using Function = std::function<void(const CancellationQuery&)>;

    Task(const std::string& name, const Function& function);

    void runTask() override;
    // Also holds when asked before the pool thread has begun the task.
    void cancel() override;
    bool isRunning() const { return running.load(); }
    // Waits up to timeout for the callable to return; true once the task is not running.
    bool waitUntilEnded(std::chrono::milliseconds timeout) const;

private:
    Function function;
    std::atomic<bool> running{false};
    mutable std::mutex endMutex;
    mutable std::condition_variable ended;
    std::atomic<bool> cancelRequested{false};
};

}  // namespace korvane::utils
