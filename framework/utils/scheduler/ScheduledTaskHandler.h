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

// Runs named tasks from a launch hour of local time, one after another on the thread of a Poco
// timer. A task with an interval of whole days launches at the launch hour of the local day that
// interval after its last launch, so that it keeps its local hour across daylight-saving changes;
// any other interval repeats that long after the end of each run.
//
// Threads. Any thread may add, plan, reset and stop (the start-up thread, gRPC handlers on a
// clock change); the tasks run on the owned timer's thread, which plans each next launch itself
// from copies of the entry, the clock and the zone source, so both of those must be callable from
// any thread. The tasks are shared with their entries' owners. The mutex guards the entries and
// the timer; a reset or stop holds it while it waits for a run in progress, so a task must not
// call back into the handler.
class ScheduledTaskHandler {
public:
    using Clock = std::function<Poco::Timestamp()>;
    using ZoneSource = std::function<QTimeZone()>;

    // Real UTC clock and the system's time zone.
    explicit ScheduledTaskHandler(int launchHour);
    // zone: the zone of the local clock, asked whenever a launch is planned.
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
