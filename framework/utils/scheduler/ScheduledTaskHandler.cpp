#include "ScheduledTaskHandler.h"

#include "LaunchTime.h"
#include "logging/Logger.h"

#include <Poco/Clock.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Thread.h>
#include <Poco/Util/Timer.h>

#include <utility>

namespace korvane::utils::scheduler {

namespace {

std::string iso8601(const Poco::DateTime& value) {
    return Poco::DateTimeFormatter::format(value, Poco::DateTimeFormat::ISO8601_FORMAT);
}

// What the timer's thread needs to run an entry and plan its next launch; it never touches the
// handler itself.
struct EntryPlan {
    std::string name;
    Poco::AutoPtr<ScheduledTask> task;
    Poco::Timespan interval;
    int launchHour;
    ScheduledTaskHandler::Clock clock;
    ScheduledTaskHandler::ZoneSource zone;
};

// The whole days of an interval that is a positive number of days; 0 for any other.
int wholeDays(const Poco::Timespan& interval) {
    const Poco::Timespan::TimeDiff micros = interval.totalMicroseconds();
    return micros > 0 && micros % Poco::Timespan::DAYS == 0 ? interval.days() : 0;
}

void logLaunch(const EntryPlan& plan, const Launch& launch) {
    logging::logInformation() << "SchedulerManager schedule launch for Task " << plan.name
                              << " at Day:" << launch.utc.day() << " Hour:" << launch.utc.hour()
                              << " Minute:" << launch.utc.minute() << " (adjusted from " << plan.launchHour
                              << " by " << launch.adjustmentHours << " hours)"
                              << " with Interval:" << plan.interval.totalHours() << "hrs";
}

void planLaunch(Poco::Util::Timer& timer, const std::shared_ptr<const EntryPlan>& plan, const Launch& launch,
                const Poco::Timestamp& now);

// Runs the task, then plans its next launch on the same timer, also when the task throws (the
// exception goes on to Poco's error handler).
void runThenPlanNext(Poco::Util::Timer& timer, const std::shared_ptr<const EntryPlan>& plan, const Launch& launch) {
    const auto planNext = [&] {
        const Poco::Timestamp end = plan->clock();
        const int days = wholeDays(plan->interval);
        Launch next;
        if (days > 0 && launch.localDay.isValid()) {
            next = computeNextRun(plan->launchHour, launch.localDay, days, end, plan->zone());
            logLaunch(*plan, next);
        } else {
            next.utc = Poco::DateTime(end + plan->interval.totalMicroseconds());
        }
        planLaunch(timer, plan, next, end);
    };
    Poco::AutoPtr<ScheduledTask> task = plan->task;
    try {
        task->run();
    } catch (...) {
        planNext();
        throw;
    }
    planNext();
}

void planLaunch(Poco::Util::Timer& timer, const std::shared_ptr<const EntryPlan>& plan, const Launch& launch,
                const Poco::Timestamp& now) {
    // The timer counts on the monotonic clock from now, so a launch in the past runs at once.
    const Poco::Clock at = Poco::Clock() + (launch.utc.timestamp() - now);
    Poco::Util::Timer* owner = &timer;
    timer.schedule(Poco::Util::Timer::func([owner, plan, launch] { runThenPlanNext(*owner, plan, launch); }), at);
}

}  // namespace

ScheduledTaskHandler::ScheduledTaskHandler(int launchHour)
    : ScheduledTaskHandler(launchHour, [] { return Poco::Timestamp(); }, [] { return QTimeZone::systemTimeZone(); }) {}

ScheduledTaskHandler::ScheduledTaskHandler(int launchHour, Clock clock, ZoneSource zone)
    : timer(std::make_unique<Poco::Util::Timer>()),
      launchHour(launchHour),
      clock(std::move(clock)),
      zone(std::move(zone)) {}

ScheduledTaskHandler::~ScheduledTaskHandler() {
    std::lock_guard<std::mutex> lock(mutex);
    stopLocked();
    tasks.clear();
    timer.reset();
}

void ScheduledTaskHandler::addTask(const std::shared_ptr<ScheduledTaskInfo>& info,
                                   const Poco::DateTime& referenceTime) {
    if (!info) return;
    std::lock_guard<std::mutex> lock(mutex);
    logging::logDebug() << "SchedulerManager Adding Task " << info->name;
    tasks.push_back(info);
    scheduleLocked(*info, referenceTime);
}

void ScheduledTaskHandler::scheduleTask(const ScheduledTaskInfo& info, const Poco::DateTime& referenceTime) {
    std::lock_guard<std::mutex> lock(mutex);
    scheduleLocked(info, referenceTime);
}

void ScheduledTaskHandler::scheduleLocked(const ScheduledTaskInfo& info, const Poco::DateTime& referenceTime) {
    const Poco::Timestamp now = clock();
    logging::logDebug() << "SchedulerManager scheduleTask with reference time " << info.name
                        << " reference time: " << iso8601(referenceTime)
                        << " current time:" << iso8601(Poco::DateTime(now));

    auto plan = std::make_shared<const EntryPlan>(EntryPlan{info.name, info.task, info.interval, launchHour, clock, zone});
    const Launch first = computeFirstRun(launchHour, referenceTime, now, zone());
    logLaunch(*plan, first);
    if (!info.task) {
        logging::logWarning() << "SchedulerManager Task " << info.name << " has nothing to run";
        return;
    }
    planLaunch(*timer, plan, first, now);
}

void ScheduledTaskHandler::resetTimer(const Poco::DateTime& referenceTime) {
    std::lock_guard<std::mutex> lock(mutex);
    logging::logDebug() << "SchedulerManager Resetting timer with reference time and rescheduling tasks.";
    stopLocked();
    std::unique_ptr<Poco::Util::Timer> old = std::exchange(timer, std::make_unique<Poco::Util::Timer>());
    old.reset();
    for (const auto& info : tasks) scheduleLocked(*info, referenceTime);
}

void ScheduledTaskHandler::resetTrackFiles(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    logging::logDebug() << "SchedulerManager Resetting track files for scheduled tasks."
                        << (name.empty() ? std::string("for all tasks.") : "for task: " + name);
    for (const auto& info : tasks) {
        if (!info || !info->task) continue;
        if (!name.empty() && name != info->name) continue;
        logging::logDebug() << "SchedulerManager Resetting track file for task: " << info->name;
        info->task->resetTrackFile();
    }
}

void ScheduledTaskHandler::stop() {
    std::lock_guard<std::mutex> lock(mutex);
    stopLocked();
}

void ScheduledTaskHandler::stopLocked() {
    logging::logDebug() << "SchedulerManager stop";
    if (!timer) return;
    timer->cancel(true);
    Poco::Thread::sleep(50);
}

}  // namespace korvane::utils::scheduler
