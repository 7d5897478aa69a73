// Where a logger run's records lie on its own time, with the date and time set during the run.
#include "helpers/MeasurementLogTimeline.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace {

namespace pb = proto::korvane::ds::measurementlog;
using korvane::vex::logTimeline;

const QDateTime kStart = QDateTime::fromString("2027-01-05T00:36:00Z", Qt::ISODate);

std::string shown(double seconds) {
    return kStart.addMSecs(static_cast<qint64>(seconds * 1000)).toString(Qt::ISODateWithMs).toStdString();
}

// A run at 1 s; `clock` gives what the clock showed at a second of the run's own time.
struct LoggedRun {
    pb::MeasurementLogSession session;
    google::protobuf::RepeatedPtrField<pb::MeasurementLogRecord> records;

    LoggedRun(const char* status, int planned) {
        session.set_status(status);
        session.mutable_data()->set_measureintervalseconds(1);
        session.mutable_data()->set_startedatts(shown(0));
        session.mutable_data()->set_plannedsamples(planned);
    }
    void add(double own, const std::function<double(double)>& clock, bool withOwnTime = true) {
        pb::MeasurementLogRecord& record = *records.Add();
        record.set_recordedatts(shown(clock(own)));
        if (!withOwnTime) return;
        record.mutable_data()->set_elapsedms(static_cast<std::int64_t>(own * 1000));
        record.mutable_data()->set_takenatts(shown(clock(own)));
    }
    void finish(double own, const std::function<double(double)>& clock) {
        session.mutable_data()->set_finishedatts(shown(clock(own)));
        session.mutable_data()->set_durationms(static_cast<std::int64_t>(own * 1000));
    }
};

// Back an hour at +10 s, forward again at +25 s, back again at +38 s.
double steppedClock(double own) {
    if (own > 38) return own - 3600;
    if (own > 25) return own;
    if (own > 10) return own - 3600;
    return own;
}

TEST(MeasurementLogTimeline, TheRunsOwnTimeHoldsWhereTheClockWasSetAndTheStepsAreFound) {
    LoggedRun run("COMPLETED", 60);
    for (int i = 1; i <= 60; ++i) run.add(i, steppedClock);
    run.finish(61, steppedClock);
    const auto timeline = logTimeline(run.session, run.records);
    ASSERT_EQ(timeline.seconds.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_DOUBLE_EQ(timeline.seconds[i], i + 1.0);
    EXPECT_EQ(timeline.spanSeconds, 61.0);
    EXPECT_EQ(timeline.clockSetBefore, (std::vector<int>{10, 25, 38}));  // before samples 11, 26 and 39
    EXPECT_TRUE(timeline.gaps.empty());

    // The clock set between the last sample and the finish.
    LoggedRun late("COMPLETED", 2);
    late.add(1, [](double s) { return s; });
    late.add(2, [](double s) { return s; });
    late.finish(3, [](double s) { return s + 3600; });
    EXPECT_EQ(logTimeline(late.session, late.records).clockSetBefore, (std::vector<int>{2}));
}

// Records stored before they kept the run's own time: their stored times, never going back.
TEST(MeasurementLogTimeline, RecordsWithoutTheRunsOwnTimeNeverGoBackNorBelowTheStart) {
    LoggedRun run("COMPLETED", 60);
    for (int i = 1; i <= 60; ++i) run.add(i, steppedClock, false);
    run.session.mutable_data()->set_finishedatts(shown(steppedClock(61)));
    const auto timeline = logTimeline(run.session, run.records);
    double before = 0;
    for (double at : timeline.seconds) {
        EXPECT_GE(at, before);
        before = at;
    }
    EXPECT_EQ(timeline.seconds[9], 10.0);
    EXPECT_EQ(timeline.seconds[10], 10.0);  // stored an hour back
    EXPECT_EQ(timeline.seconds[29], 30.0);
    EXPECT_EQ(timeline.spanSeconds, 38.0);  // the finish an hour back: the last record's
    EXPECT_TRUE(timeline.clockSetBefore.empty());

    run.session.mutable_data()->set_startedatts("not a time");
    EXPECT_EQ(logTimeline(run.session, run.records).seconds[59], 60.0);  // the interval grid
    EXPECT_FALSE(logTimeline(run.session, run.records).spanSeconds.has_value());
}

TEST(MeasurementLogTimeline, ACutRunsGapsHoldWhatItLacks) {
    const auto same = [](double s) { return s; };
    struct Case {
        const char* name;
        const char* status;
        int planned;
        std::vector<double> own;
        double finish;
        std::vector<std::tuple<double, std::optional<double>, int>> gaps;
    };
    const std::vector<Case> cases{
        {"inside and at the end", "INCOMPLETE", 10, {1, 2, 3, 7, 8}, 10.5, {{3, 7, 3}, {8, 10.5, 2}}},
        {"at the start", "INCOMPLETE", 4, {3, 4}, 4.2, {{0, 3, 2}}},
        {"a late sample is no gap", "COMPLETED", 3, {1, 2.5, 3}, 3.1, {}},
        {"more found than lacking", "INCOMPLETE", 4, {1, 2.6, 4.4}, 4.5, {{1, 2.6, 1}}},
        {"not closed: no count to the end", "RUNNING", 0, {1, 4}, 0, {{1, 4, 2}}},
    };
    for (const auto& c : cases) {
        LoggedRun run(c.status, c.planned);
        for (double own : c.own) run.add(own, same);
        if (c.finish > 0) run.finish(c.finish, same);
        const auto gaps = logTimeline(run.session, run.records).gaps;
        ASSERT_EQ(gaps.size(), c.gaps.size()) << c.name;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_EQ(gaps[i].fromSeconds, std::get<0>(c.gaps[i])) << c.name;
            EXPECT_EQ(gaps[i].toSeconds, std::get<1>(c.gaps[i])) << c.name;
            EXPECT_EQ(gaps[i].missing, std::get<2>(c.gaps[i])) << c.name;
        }
    }
    // Without readable times the records cannot show where they lack samples.
    LoggedRun unread("INCOMPLETE", 10);
    for (int i = 0; i < 5; ++i) unread.records.Add();
    EXPECT_TRUE(logTimeline(unread.session, unread.records).gaps.empty());
}

}  // namespace
