/*
 * Runs a stored callable while a RunningFlag keeps running true.
 */
#include "RunnableTask.h"

#include "RunningFlag.h"

namespace korvane::utils {

RunnableTask::RunnableTask(const Function& function) : function(function) {}

// The atomic flag cannot be copied, so the new object starts with its own, false.
RunnableTask::RunnableTask(const RunnableTask& other) : Poco::Runnable(), function(other.function) {}

RunnableTask& RunnableTask::operator=(const RunnableTask& other) {
    if (this != &other) function = other.function;
    return *this;
}

void RunnableTask::run() {
    RunningFlag flag(running);
    function();
}

}  // namespace korvane::utils
