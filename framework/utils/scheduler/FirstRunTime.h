#pragma once

#include <Poco/DateTime.h>
#include <Poco/Timestamp.h>

#include <QTimeZone>

namespace korvane::utils::scheduler {

struct FirstRun {
    Poco::DateTime utc;       // calendar value of the first run in UTC
    int adjustmentHours = 0;  // whole hours (toward zero) from the local to the UTC calendar value
};

// The first run of a daily task at launchHour of local time. `reference` is the wall-clock
// time of the local zone written as a calendar value, `now` the current UTC instant. The run
// falls on the reference's day, or on the next day when the launch hour has already passed.
// The zone's rules convert the local run time to UTC, so a daylight-saving change before the
// run counts; when the zone's offset does not match the one between `reference` and `now`,
// the reference belongs to another zone and that observed offset is used instead.
FirstRun computeFirstRun(int launchHour, const Poco::DateTime& reference, const Poco::Timestamp& now,
                         const QTimeZone& zone);

}  // namespace korvane::utils::scheduler
