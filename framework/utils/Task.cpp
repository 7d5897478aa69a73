#include "Task.h"

#include "RunningFlag.h"

namespace korvane::utils {

Task::Task(const std::string& name, const Function& function) : Poco::Task(name), function(function) {}

void Task::runTask() {
    RunningFlag flag(running);
    const CancellationQuery cancelled = [this] { return isCancelled(); };
    function(cancelled);
}

}  // namespace korvane::utils
