#include "utils/scheduler/FirstRunTime.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using korvane::utils::scheduler::computeFirstRun;
using korvane::utils::scheduler::FirstRun;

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
        const FirstRun run = computeFirstRun(c.launchHour, reference, c.nowUtc.timestamp(), zone);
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
    const FirstRun run = computeFirstRun(2, c.reference, c.reference.timestamp(), QTimeZone(QTimeZone::utc()));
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
    const FirstRun run = computeFirstRun(2, reference, now.timestamp(), QTimeZone(7200));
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
    const FirstRun run = computeFirstRun(c.launchHour, reference, c.nowUtc.timestamp(), zone);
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

}  // namespace
