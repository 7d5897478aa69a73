/*
 * Runs a callable and guards the state it shares with observing threads: run resets that state,
 * raises the running flag and calls the function.
 */
#include "TaskV2.h"

#include "RunningFlag.h"

namespace korvane::utils {

TaskV2::TaskV2(const Function& function, std::string_view name) : name(name), function(function) {}

void TaskV2::run() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Reset before running is raised, so a thread that sees the task running does not read the
        // last run's values. A cancellation requested before this point is dropped.
        resultFlag.store(false);
        cancelRequested.store(false);
        statusText.clear();
        progress.store(0);
        running.store(true);
    }
    RunningFlag flag(running);
    function();
}

std::string TaskV2::getStatusText() const {
    std::lock_guard<std::mutex> lock(mutex);
    return statusText;
}

void TaskV2::setStatusText(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex);
    statusText.assign(text);
}

void TaskV2::setResult(bool result, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex);
    // Stored under the mutex, so a reader that sees the new flag and then asks for the text waits
    // until it is set.
    resultFlag.store(result);
    statusText.assign(text);
}

}  // namespace korvane::utils
