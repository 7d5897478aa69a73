#pragma once

#include "ScheduledTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/Timespan.h>

#include <string>

namespace korvane::utils::scheduler {

// One entry of the scheduler: the task and the time between its runs.
struct ScheduledTaskInfo {
    std::string name;
    Poco::AutoPtr<ScheduledTask> task;
    Poco::Timespan interval;
};

}  // namespace korvane::utils::scheduler
