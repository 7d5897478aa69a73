#pragma once

#include "ScheduledTaskInfo.h"

#include <Poco/DateTime.h>
#include <Poco/Timestamp.h>

#include <QTimeZone>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Poco::Util {
class Timer;
}

namespace korvane::utils::scheduler {

// Runs named tasks daily from a launch hour of local time, then repeatedly at their interval,
// one after another on the thread of a Poco timer.
//
// Threads. Any thread may add, plan, reset and stop (the start-up thread, gRPC handlers on a
// clock change); the tasks run on the owned timer's thread. The tasks are shared with their
// entries' owners. The mutex guards the entries and the timer; a reset or stop holds it while
// it waits for a run in progress, so a task must not call back into the handler.
class ScheduledTaskHandler {
public:
    using Clock = std::function<Poco::Timestamp()>;
    using ZoneSource = std::function<QTimeZone()>;

    // Real UTC clock and the system's time zone.
    explicit ScheduledTaskHandler(int launchHour);
    ScheduledTaskHandler(int launchHour, Clock clock, ZoneSource zone);
    ~ScheduledTaskHandler();
    ScheduledTaskHandler(const ScheduledTaskHandler&) = delete;
    ScheduledTaskHandler& operator=(const ScheduledTaskHandler&) = delete;

    // referenceTime: the current wall-clock time of the configured zone as a calendar value.
    void addTask(const std::shared_ptr<ScheduledTaskInfo>& info, const Poco::DateTime& referenceTime);
    void scheduleTask(const ScheduledTaskInfo& info, const Poco::DateTime& referenceTime);
    // Drops every pending run and plans every entry afresh on a new timer.
    void resetTimer(const Poco::DateTime& referenceTime);
    // Asks the task of the named entry, or of every entry when the name is empty, to forget
    // its run record.
    void resetTrackFiles(const std::string& name);
    // Drops every pending run; a run in progress finishes first.
    void stop();

private:
    void scheduleLocked(const ScheduledTaskInfo& info, const Poco::DateTime& referenceTime);
    void stopLocked();

    std::mutex mutex;
    std::vector<std::shared_ptr<ScheduledTaskInfo>> tasks;
    std::unique_ptr<Poco::Util::Timer> timer;
    int launchHour;
    Clock clock;
    ZoneSource zone;
};

}  // namespace korvane::utils::scheduler
