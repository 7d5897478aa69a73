#include "ScheduledTaskHandler.h"

#include "FirstRunTime.h"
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

    const FirstRun run = computeFirstRun(launchHour, referenceTime, now, zone());
    logging::logInformation() << "SchedulerManager schedule launch for Task " << info.name
                              << " at Day:" << run.utc.day() << " Hour:" << run.utc.hour()
                              << " Minute:" << run.utc.minute() << " (adjusted from " << launchHour << " by "
                              << run.adjustmentHours << " hours)"
                              << " with Interval:" << info.interval.totalHours() << "hrs";
    if (!info.task) {
        logging::logWarning() << "SchedulerManager Task " << info.name << " has nothing to run";
        return;
    }
    // The timer counts on the monotonic clock from now, so a first run in the past runs at once.
    const Poco::Clock firstRun = Poco::Clock() + (run.utc.timestamp() - now);
    timer->schedule(Poco::Util::TimerTask::Ptr(info.task), firstRun,
                    static_cast<long>(info.interval.totalMilliseconds()));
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
