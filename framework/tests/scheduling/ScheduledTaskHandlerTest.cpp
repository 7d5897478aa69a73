/*
 * Drives ScheduledTaskHandler with real timer threads but an injected clock and zone, so a test
 * chooses how far away the launch hour is and waits only milliseconds. Tasks note their runs in
 * atomics and events, which the test thread polls or waits on. The entry owns its task, and the
 * raw pointers kept by the tests serve only to read the results. The launch line tests read the
 * planned time from captured stderr.
 */
#include "utils/scheduler/ScheduledTaskHandler.h"

#include <Poco/Event.h>
#include <Poco/Stopwatch.h>
#include <Poco/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using korvane::utils::scheduler::ScheduledTask;
using korvane::utils::scheduler::ScheduledTaskHandler;
using korvane::utils::scheduler::ScheduledTaskInfo;

const int LAUNCH_HOUR = 2;

// Counts runs and resets, and throws at the end of each run if asked to.
class RecordingTask : public ScheduledTask {
public:
    explicit RecordingTask(const std::string& name, bool throws = false) : ScheduledTask(name), throws(throws) {}

    void run() override {
        runThread = std::this_thread::get_id();
        // The count and the event come before the throw, so a failing run is still seen by the
        // test.
        ++runs;
        ran.set();
        if (throws) throw std::runtime_error("task failed");
    }
    void resetTrackFile() override { ++resets; }

    std::atomic<int> runs{0};
    std::atomic<int> resets{0};
    // A Poco::Event resets itself by default: a successful wait takes the signal, and the next
    // wait needs another run.
    Poco::Event ran;
    std::thread::id runThread;

private:
    bool throws;
};

// A settable clock and the UTC zone, so that the reference time is the clock's own time and
// the distance to the launch hour decides when the first run comes.
class SchedulerTest : public ::testing::Test {
protected:
    const Poco::DateTime launch = Poco::DateTime(2026, 6, 10, LAUNCH_HOUR, 0, 0);
    // Stands still until a test sets it, while real time goes on. It is declared after launch
    // because its initialiser reads launch.
    Poco::DateTime clockTime = launch;

    // The clock callback captures the fixture, so the handler must not outlive it; the tests hold
    // it in a local variable.
    std::unique_ptr<ScheduledTaskHandler> makeHandler() {
        return std::make_unique<ScheduledTaskHandler>(
            LAUNCH_HOUR, [this] { return clockTime.timestamp(); }, [] { return QTimeZone(QTimeZone::utc()); });
    }

    // Sets the clock `milliseconds` before the launch hour and returns it as the reference.
    Poco::DateTime dueIn(int milliseconds) {
        // The last Timespan argument is in microseconds: 400 ms becomes 400000 and puts the clock
        // at 01:59:59.600.
        clockTime = launch - Poco::Timespan(0, 0, 0, 0, milliseconds * 1000);
        return clockTime;
    }
    // Sets the clock just past the launch hour: the first run is a day away.
    Poco::DateTime dueTomorrow() {
        // At 02:00:01 today's launch has passed, so the next one is 86399 seconds away.
        clockTime = launch + Poco::Timespan(0, 0, 0, 1, 0);
        return clockTime;
    }

    // The AutoPtr takes over the reference that comes with new, so callers must not delete the
    // task. Timespan counts microseconds, hence the factor 1000.
    std::shared_ptr<ScheduledTaskInfo> entry(const std::string& name, RecordingTask* task, long intervalMs) {
        return std::make_shared<ScheduledTaskInfo>(
            ScheduledTaskInfo{name, Poco::AutoPtr<ScheduledTask>(task), Poco::Timespan(intervalMs * 1000)});
    }

    // Polls until the count is reached or the time is up, so a missing run gives false instead of
    // a hang. Stopwatch also measures in microseconds.
    static bool waitForRuns(const RecordingTask& task, int count, long timeoutMs = 3000) {
        Poco::Stopwatch watch;
        watch.start();
        while (task.runs < count && watch.elapsed() < timeoutMs * 1000) Poco::Thread::sleep(5);
        return task.runs >= count;
    }
};

TEST_F(SchedulerTest, DueTaskRunsAtOnceAndRepeatsOnTheTimerThread) {
    auto handler = makeHandler();
    auto* task = new RecordingTask("export");
    // The reference equals the launch hour, which still counts as due today; the 20 ms interval
    // then brings the further runs.
    handler->addTask(entry("export", task, 20), dueIn(0));
    ASSERT_TRUE(waitForRuns(*task, 3));
    EXPECT_NE(task->runThread, std::this_thread::get_id());
}

TEST_F(SchedulerTest, FirstRunWaitsUntilTheLaunchHour) {
    auto handler = makeHandler();
    auto* task = new RecordingTask("export");
    Poco::Stopwatch watch;
    watch.start();
    // The interval of a minute keeps a second run out of the test, so the final count must be
    // exactly 1.
    handler->addTask(entry("export", task, 60000), dueIn(400));
    Poco::Thread::sleep(150);
    EXPECT_EQ(task->runs, 0);
    ASSERT_TRUE(task->ran.tryWait(3000));
    // The bound lies 50 ms below the planned 400 ms to leave room for timer inaccuracy.
    EXPECT_GE(watch.elapsed(), 350 * 1000);
    Poco::Thread::sleep(100);
    EXPECT_EQ(task->runs, 1);
}

TEST_F(SchedulerTest, ThrowingTaskKeepsRepeating) {
    auto handler = makeHandler();
    auto* task = new RecordingTask("export", true);
    handler->addTask(entry("export", task, 10), dueIn(0));
    // Reaching three runs means that the handler carried on after at least two exceptions.
    EXPECT_TRUE(waitForRuns(*task, 3));
}

TEST_F(SchedulerTest, ResetTimerDropsPendingRunsAndPlansAfresh) {
    auto handler = makeHandler();
    auto* task = new RecordingTask("export");
    handler->addTask(entry("export", task, 60000), dueIn(300));
    handler->resetTimer(dueTomorrow());
    // Twice the 300 ms of the first plan, so a run that survived the reset would show up.
    Poco::Thread::sleep(600);
    EXPECT_EQ(task->runs, 0);

    // The task is not added again: the handler must have kept the entry through the first reset.
    handler->resetTimer(dueIn(0));
    EXPECT_TRUE(task->ran.tryWait(3000));
}

TEST_F(SchedulerTest, StoppedTaskCanBeScheduledAgain) {
    auto handler = makeHandler();
    auto* task = new RecordingTask("export");
    const auto info = entry("export", task, 60000);
    handler->addTask(info, dueIn(200));
    handler->stop();
    // Outlasts the 200 ms after which the stopped run would have come.
    Poco::Thread::sleep(400);
    EXPECT_EQ(task->runs, 0);

    handler->scheduleTask(*info, dueIn(0));
    EXPECT_TRUE(task->ran.tryWait(3000));
}

TEST_F(SchedulerTest, ResetTrackFilesSelectsEntriesByExactName) {
    auto handler = makeHandler();
    auto* a = new RecordingTask("a");
    auto* b = new RecordingTask("b");
    // Entry names differ from the task names a and b, which shows that the selection goes by the
    // entry's name.
    handler->addTask(entry("export", a, 60000), dueTomorrow());
    handler->addTask(entry("import", b, 60000), dueTomorrow());
    // An entry with a null task, which the reset by the name "empty" has to pass over.
    handler->addTask(std::make_shared<ScheduledTaskInfo>(ScheduledTaskInfo{"empty", {}, Poco::Timespan()}),
                     dueTomorrow());

    handler->resetTrackFiles("");
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(b->resets, 1);

    // Only this call matches, taking a from 1 to 2; the next one differs in case alone.
    handler->resetTrackFiles("export");
    handler->resetTrackFiles("Export");
    handler->resetTrackFiles("unknown");
    handler->resetTrackFiles("empty");
    EXPECT_EQ(a->resets, 2);
    EXPECT_EQ(b->resets, 1);
}

TEST_F(SchedulerTest, LaunchLineShowsTheUtcRunOfTheLocalLaunchHour) {
    // 12:00 UTC at UTC+2: the next local 02:00 is 00:00 UTC of the next day.
    const Poco::DateTime utcNow(2026, 6, 10, 12, 0, 0);
    // The zone's 7200 seconds match the two hours added to the reference below.
    ScheduledTaskHandler handler(
        LAUNCH_HOUR, [&] { return utcNow.timestamp(); }, [] { return QTimeZone(7200); });
    ::testing::internal::CaptureStderr();
    handler.addTask(entry("export", new RecordingTask("export"), 24LL * 3600 * 1000),
                    utcNow + Poco::Timespan(0, 2, 0, 0, 0));
    // The line shows whole hours, so an interval of 30 minutes reads 0hrs.
    handler.addTask(entry("short", new RecordingTask("short"), 30 * 60 * 1000), utcNow + Poco::Timespan(0, 2, 0, 0, 0));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SchedulerManager schedule launch for Task export at Day:11 Hour:0 Minute:0 "
                       "(adjusted from 2 by -2 hours) with Interval:24hrs"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("SchedulerManager schedule launch for Task short at Day:11 Hour:0 Minute:0 "
                       "(adjusted from 2 by -2 hours) with Interval:0hrs"),
              std::string::npos)
        << log;
}

// A task that lets the handler's clock run on by the length of its run.
class TimedTask : public ScheduledTask {
public:
    // The task keeps a reference to the clock, so the clock must outlive it.
    TimedTask(std::atomic<Poco::Timestamp::TimeVal>& clock, Poco::Timespan duration)
        : ScheduledTask("export"), clock(clock), duration(duration) {}
    void run() override {
        // Moves the clock before signalling, so the handler finds the end of the run five minutes
        // after its start without any real waiting.
        clock += duration.totalMicroseconds();
        ran.set();
    }
    Poco::Event ran;

private:
    std::atomic<Poco::Timestamp::TimeVal>& clock;
    Poco::Timespan duration;
};

// After the launch of 2027-03-27 at 02:00 CET, the next is planned at 02:00 of the next local
// day, which the change to summer time turns into 03:00 CEST: 01:00 UTC, not 24 hours after the run.
TEST(DailyScheduler, PlansTheNextLaunchAtTheLocalHourOfTheNextDay) {
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) GTEST_SKIP() << "time zone data for Europe/Berlin missing";
    const Poco::DateTime launchUtc(2027, 3, 27, 1, 0, 0);
    // Atomic because the task advances it on the timer thread while other threads may read it.
    std::atomic<Poco::Timestamp::TimeVal> clock{launchUtc.timestamp().epochMicroseconds()};
    ScheduledTaskHandler handler(
        LAUNCH_HOUR, [&] { return Poco::Timestamp(clock.load()); }, [&] { return berlin; });
    auto* task = new TimedTask(clock, Poco::Timespan(0, 0, 5, 0, 0));
    ::testing::internal::CaptureStderr();
    // The reference is 02:00 local time, exactly the launch hour, so the first run is due at once.
    handler.addTask(std::make_shared<ScheduledTaskInfo>(
                        ScheduledTaskInfo{"export", Poco::AutoPtr<ScheduledTask>(task), Poco::Timespan(1, 0, 0, 0, 0)}),
                    launchUtc + Poco::Timespan(0, 1, 0, 0, 0));
    ASSERT_TRUE(task->ran.tryWait(3000));
    // Local 02:00 falls into the gap on that day; the run comes at 01:00 UTC, which the line
    // reports as 2 adjusted by -1.
    const std::string next = "SchedulerManager schedule launch for Task export at Day:28 Hour:1 Minute:0 "
                             "(adjusted from 2 by -1 hours) with Interval:24hrs";
    std::string log;
    Poco::Stopwatch watch;
    watch.start();
    // The next launch is planned only after run() returns, so the ran event does not mean that its
    // line is written. Reading the capture also ends it, so each pass starts a new one.
    while (log.find(next) == std::string::npos && watch.elapsed() < 3000 * 1000) {
        Poco::Thread::sleep(20);
        log += ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
    }
    // Closes the capture that is still open whichever way the loop ended.
    log += ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SchedulerManager schedule launch for Task export at Day:27 Hour:1 Minute:0 "
                       "(adjusted from 2 by -1 hours)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(next), std::string::npos) << log;
}

}  // namespace
