#include "Task.h"

#include "RunningFlag.h"

namespace korvane::utils {

Task::Task(const std::string& name, const Function& function) : Poco::Task(name), function(function) {}

void Task::runTask() {
    RunningFlag flag(running);
    const CancellationQuery cancelled = [this] { return cancelRequested.load() || isCancelled(); };
    function(cancelled);
}

void Task::cancel() {
    cancelRequested = true;
    Poco::Task::cancel();
}

}  // namespace korvane::utils
