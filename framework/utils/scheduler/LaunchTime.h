#pragma once

#include <Poco/DateTime.h>
#include <Poco/Timestamp.h>

#include <QDate>
#include <QTimeZone>

namespace korvane::utils::scheduler {

// One planned launch of a daily task.
struct Launch {
    Poco::DateTime utc;       // calendar value of the launch in UTC
    QDate localDay;           // the local calendar day the launch belongs to
    int adjustmentHours = 0;  // whole hours (toward zero) from the local launch hour to the UTC calendar value
};

// The instant at which the zone's clock first reads launchHour:00 or later on the local day.
// On a night the clock is put forward over that hour, that is the first instant after the gap
// (02:00 on the spring night in Europe: 03:00 summer time); on a night it is put back and reads
// the hour twice, the first of the two (02:00 summer time in autumn).
Poco::Timestamp launchOnDay(int launchHour, const QDate& day, const QTimeZone& zone);

// The first launch at launchHour of local time. `reference` is the wall-clock time of the local
// zone written as a calendar value, `now` the current UTC instant. The launch falls on the
// reference's day, or on the next day when it comes before the reference. When the zone's offset
// does not match the one between `reference` and `now`, the reference belongs to another zone
// and that observed offset is used instead of the zone's rules.
Launch computeFirstRun(int launchHour, const Poco::DateTime& reference, const Poco::Timestamp& now,
                       const QTimeZone& zone);

// The launch after one of previousDay that ended at `end`: at launchHour on the local day `days`
// later, or on the first day after it in steps of `days` whose launch does not come before `end`.
Launch computeNextRun(int launchHour, const QDate& previousDay, int days, const Poco::Timestamp& end,
                      const QTimeZone& zone);

}  // namespace korvane::utils::scheduler
