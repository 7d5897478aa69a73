#include "utils/scheduler/LaunchTime.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using korvane::utils::scheduler::computeFirstRun;
using korvane::utils::scheduler::computeNextRun;
using korvane::utils::scheduler::Launch;

Poco::DateTime at(int year, int month, int day, int hour, int minute = 0, int second = 0, int millisecond = 0) {
    return Poco::DateTime(year, month, day, hour, minute, second, millisecond);
}

std::string text(const Poco::DateTime& value) {
    return Poco::DateTimeFormatter::format(value, Poco::DateTimeFormat::ISO8601_FRAC_FORMAT);
}

// The wall clock of a zone offsetMinutes east of UTC at the UTC instant.
Poco::DateTime wallClock(const Poco::DateTime& utc, int offsetMinutes) {
    return utc + Poco::Timespan(0, 0, offsetMinutes, 0, 0);
}

struct OffsetCase {
    const char* name;
    int launchHour;
    Poco::DateTime nowUtc;
    int offsetMinutes;
    Poco::DateTime expectedUtc;
    int adjustmentHours;
};

std::ostream& operator<<(std::ostream& out, const OffsetCase& c) { return out << c.name; }

class FirstRunAtOffset : public ::testing::TestWithParam<OffsetCase> {};

// The run falls at the launch hour of local time, whether the zone's rules describe the
// reference's zone or only the offset between the reference and the clock does.
TEST_P(FirstRunAtOffset, RunsAtLocalLaunchHour) {
    const OffsetCase& c = GetParam();
    const Poco::DateTime reference = wallClock(c.nowUtc, c.offsetMinutes);
    for (const QTimeZone& zone : {QTimeZone(c.offsetMinutes * 60), QTimeZone(QTimeZone::utc())}) {
        SCOPED_TRACE(zone.id().toStdString());
        const Launch run = computeFirstRun(c.launchHour, reference, c.nowUtc.timestamp(), zone);
        EXPECT_EQ(text(run.utc), text(c.expectedUtc));
        EXPECT_EQ(run.adjustmentHours, c.adjustmentHours);
        EXPECT_EQ(wallClock(run.utc, c.offsetMinutes).hour(), c.launchHour);
        EXPECT_GE(run.utc, c.nowUtc);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, FirstRunAtOffset,
    ::testing::Values(
        OffsetCase{"utc", 2, at(2026, 6, 10, 12), 0, at(2026, 6, 11, 2), 0},
        // 02:00 at UTC+2 is 00:00 UTC, not 04:00 UTC.
        OffsetCase{"plus2", 2, at(2026, 6, 10, 12), 120, at(2026, 6, 11, 0), -2},
        OffsetCase{"plus2BeforeLaunchSameDay", 2, at(2026, 6, 9, 23, 30), 120, at(2026, 6, 10, 0), -2},
        OffsetCase{"minus5", 2, at(2026, 6, 10, 12), -300, at(2026, 6, 11, 7), 5},
        OffsetCase{"plus5h30", 2, at(2026, 6, 10, 12), 330, at(2026, 6, 10, 20, 30), -5},
        OffsetCase{"minus12", 2, at(2026, 6, 10, 12), -720, at(2026, 6, 10, 14), 12},
        // Local 02:00 exactly: the run stays on that day and is due now.
        OffsetCase{"plus14AtLaunch", 2, at(2026, 6, 10, 12), 840, at(2026, 6, 10, 12), -14},
        OffsetCase{"launch23AtPlus1", 23, at(2026, 12, 31, 23), 60, at(2027, 1, 1, 22), -1},
        OffsetCase{"launch0AtMinus3", 0, at(2026, 2, 28, 12), -180, at(2026, 3, 1, 3), 3}));

struct BoundaryCase {
    const char* name;
    Poco::DateTime reference;
    Poco::DateTime expected;
};

std::ostream& operator<<(std::ostream& out, const BoundaryCase& c) { return out << c.name; }

class FirstRunBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(FirstRunBoundary, CandidateBeforeReferenceMovesToNextDay) {
    const BoundaryCase& c = GetParam();
    const Launch run = computeFirstRun(2, c.reference, c.reference.timestamp(), QTimeZone(QTimeZone::utc()));
    EXPECT_EQ(text(run.utc), text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Edges, FirstRunBoundary,
                         ::testing::Values(BoundaryCase{"equal", at(2026, 6, 10, 2), at(2026, 6, 10, 2)},
                                           BoundaryCase{"oneMillisecondLate", at(2026, 6, 10, 2, 0, 0, 1),
                                                        at(2026, 6, 11, 2)},
                                           BoundaryCase{"oneMinuteLate", at(2026, 6, 10, 2, 1), at(2026, 6, 11, 2)},
                                           BoundaryCase{"justBefore", at(2026, 6, 10, 1, 59, 59, 999),
                                                        at(2026, 6, 10, 2)},
                                           BoundaryCase{"monthEnd", at(2026, 6, 30, 3), at(2026, 7, 1, 2)}));

TEST(FirstRun, ReferenceTakenAMomentBeforeTheClockStillMatchesTheZone) {
    // The reference is read a few milliseconds before the scheduler reads its clock.
    const Poco::DateTime now = at(2026, 6, 10, 12, 0, 0, 7);
    const Poco::DateTime reference = wallClock(at(2026, 6, 10, 12), 120);
    const Launch run = computeFirstRun(2, reference, now.timestamp(), QTimeZone(7200));
    EXPECT_EQ(text(run.utc), text(at(2026, 6, 11, 0)));
}

struct ZoneCase {
    const char* name;
    const char* zone;
    int launchHour;
    Poco::DateTime nowUtc;
    int offsetMinutesNow;
    Poco::DateTime expectedUtc;
};

std::ostream& operator<<(std::ostream& out, const ZoneCase& c) { return out << c.name; }

class FirstRunAcrossDaylightSaving : public ::testing::TestWithParam<ZoneCase> {};

// A daylight-saving change between now and the run: the run still falls at the local launch
// hour, with the offset that holds at the run.
TEST_P(FirstRunAcrossDaylightSaving, UsesTheOffsetAtTheRun) {
    const ZoneCase& c = GetParam();
    const QTimeZone zone(c.zone);
    if (!zone.isValid()) GTEST_SKIP() << "time zone data for " << c.zone << " missing";
    const Poco::DateTime reference = wallClock(c.nowUtc, c.offsetMinutesNow);
    const Launch run = computeFirstRun(c.launchHour, reference, c.nowUtc.timestamp(), zone);
    EXPECT_EQ(text(run.utc), text(c.expectedUtc));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, FirstRunAcrossDaylightSaving,
    ::testing::Values(
        // Europe springs forward on 2026-03-29 at 01:00 UTC and falls back on 2026-10-25.
        ZoneCase{"berlinSpring", "Europe/Berlin", 4, at(2026, 3, 28, 11), 60, at(2026, 3, 29, 2)},
        ZoneCase{"berlinAutumn", "Europe/Berlin", 4, at(2026, 10, 24, 10), 120, at(2026, 10, 25, 3)},
        // 02:00 does not exist that night: the run comes when the clock skips to 03:00.
        ZoneCase{"berlinSpringGap", "Europe/Berlin", 2, at(2026, 3, 28, 11), 60, at(2026, 3, 29, 1)},
        ZoneCase{"berlinSummer", "Europe/Berlin", 2, at(2026, 7, 1, 10), 120, at(2026, 7, 2, 0)},
        // The United States spring forward on 2026-03-08 and fall back on 2026-11-01.
        ZoneCase{"newYorkSpring", "America/New_York", 3, at(2026, 3, 7, 17), -300, at(2026, 3, 8, 7)},
        ZoneCase{"newYorkAutumn", "America/New_York", 3, at(2026, 10, 31, 16), -240, at(2026, 11, 1, 8)},
        ZoneCase{"kolkata", "Asia/Kolkata", 2, at(2026, 3, 28, 11), 330, at(2026, 3, 28, 20, 30)},
        // The zone's rules say +1, the reference says -5: the reference's own offset is used.
        ZoneCase{"referenceOfAnotherZone", "Europe/Berlin", 2, at(2026, 1, 10, 12), -300, at(2026, 1, 11, 7)}));

struct DailyCase {
    const char* name;
    const char* zone;  // empty: standard time of Europe/Berlin all year (daylight saving off)
    Poco::DateTime plannedAtUtc;
    int offsetMinutesAtPlanning;
    std::vector<Poco::DateTime> launchesUtc;  // the first and the three after it
};

std::ostream& operator<<(std::ostream& out, const DailyCase& c) { return out << c.name; }

class DailyLaunchesAcrossDaylightSaving : public ::testing::TestWithParam<DailyCase> {};

// Each launch at 02:00 of its local day, planned from the day of the launch before it (each run
// takes five minutes), not a fixed 24 hours after it.
TEST_P(DailyLaunchesAcrossDaylightSaving, KeepTheLocalLaunchHour) {
    const DailyCase& c = GetParam();
    const QTimeZone zone = *c.zone ? QTimeZone(c.zone) : QTimeZone(3600);
    if (!zone.isValid()) GTEST_SKIP() << "time zone data for " << c.zone << " missing";
    Launch launch = computeFirstRun(2, wallClock(c.plannedAtUtc, c.offsetMinutesAtPlanning),
                                    c.plannedAtUtc.timestamp(), zone);
    std::vector<std::string> launches{text(launch.utc)};
    while (launches.size() < c.launchesUtc.size()) {
        const Poco::Timestamp end = launch.utc.timestamp() + Poco::Timespan(0, 0, 5, 0, 0).totalMicroseconds();
        launch = computeNextRun(2, launch.localDay, 1, end, zone);
        launches.push_back(text(launch.utc));
    }
    std::vector<std::string> expected;
    for (const auto& utc : c.launchesUtc) expected.push_back(text(utc));
    EXPECT_EQ(launches, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Year2027, DailyLaunchesAcrossDaylightSaving,
    ::testing::Values(
        // Summer time begins on 03-28 at 02:00 CET: that day's 02:00 does not exist, the launch
        // comes at the first instant after the gap, 03:00 CEST.
        DailyCase{"berlinSpring", "Europe/Berlin", at(2027, 3, 26, 11), 60,
                  {at(2027, 3, 27, 1), at(2027, 3, 28, 1), at(2027, 3, 29, 0), at(2027, 3, 30, 0)}},
        // Summer time ends on 10-31 at 03:00 CEST: that day's clock reads 02:00 twice, the launch
        // takes the first, 02:00 CEST.
        DailyCase{"berlinAutumn", "Europe/Berlin", at(2027, 10, 29, 10), 120,
                  {at(2027, 10, 30, 0), at(2027, 10, 31, 0), at(2027, 11, 1, 1), at(2027, 11, 2, 1)}},
        DailyCase{"standardTimeAllYear", "", at(2027, 3, 26, 11), 60,
                  {at(2027, 3, 27, 1), at(2027, 3, 28, 1), at(2027, 3, 29, 1), at(2027, 3, 30, 1)}},
        // The clock jumps from 02:00 EST to 03:00 EDT on 03-14: the launch hour itself is the gap.
        DailyCase{"newYorkSpring", "America/New_York", at(2027, 3, 12, 17), -300,
                  {at(2027, 3, 13, 7), at(2027, 3, 14, 7), at(2027, 3, 15, 6), at(2027, 3, 16, 6)}}));

struct RunEndCase {
    const char* name;
    Poco::Timespan::TimeDiff endAfterLaunchMicros;
    Poco::DateTime next;
};

std::ostream& operator<<(std::ostream& out, const RunEndCase& c) { return out << c.name; }

class NextLaunchAfterTheRun : public ::testing::TestWithParam<RunEndCase> {};

// The launch of 2027-06-10 02:00 CEST (00:00 UTC) ended at various times.
TEST_P(NextLaunchAfterTheRun, FallsOnALaterDayNotBeforeTheEnd) {
    const RunEndCase& c = GetParam();
    const QTimeZone zone("Europe/Berlin");
    if (!zone.isValid()) GTEST_SKIP() << "time zone data for Europe/Berlin missing";
    const Poco::Timestamp end = at(2027, 6, 10, 0).timestamp() + c.endAfterLaunchMicros;
    const Launch next = computeNextRun(2, QDate(2027, 6, 10), 1, end, zone);
    EXPECT_EQ(text(next.utc), text(c.next));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, NextLaunchAfterTheRun,
    ::testing::Values(
        // A timer that fired a little early still does not launch the same day twice.
        RunEndCase{"beforeItsOwnLaunch", -5 * Poco::Timespan::SECONDS, at(2027, 6, 11, 0)},
        RunEndCase{"afterFiveMinutes", 5 * Poco::Timespan::MINUTES, at(2027, 6, 11, 0)},
        // A run that outlasted the next launch skips it.
        RunEndCase{"afterTwentyFiveHours", 25 * Poco::Timespan::HOURS, at(2027, 6, 12, 0)}));

}  // namespace
