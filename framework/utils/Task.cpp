#include "Task.h"

#include "RunningFlag.h"

namespace korvane::utils {

Task::Task(const std::string& name, const Function& function) : Poco::Task(name), function(function) {}

namespace {

// Wakes the waiters of waitUntilEnded once the running flag is cleared, also when the callable throws.
class EndNotice {
public:
    EndNotice(std::mutex& mutex, std::condition_variable& ended) : mutex(mutex), ended(ended) {}
    ~EndNotice() {
        std::lock_guard<std::mutex> lock(mutex);
        ended.notify_all();
    }

private:
    std::mutex& mutex;
    std::condition_variable& ended;
};

}  // namespace

void Task::runTask() {
    const EndNotice notice(endMutex, ended);  // destroyed after the flag
    RunningFlag flag(running);
    const CancellationQuery cancelled = [this] { return cancelRequested.load() || isCancelled(); };
    function(cancelled);
}

bool Task::waitUntilEnded(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(endMutex);
    return ended.wait_for(lock, timeout, [this] { return !running.load(); });
}

void Task::cancel() {
    cancelRequested = true;
    Poco::Task::cancel();
}

}  // namespace korvane::utils
