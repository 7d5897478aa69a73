#include "LaunchTime.h"

#include <Poco/Timespan.h>

#include <QDateTime>

#include <cmath>

namespace korvane::utils::scheduler {

namespace {

// No zone is further than this from UTC, so the wall clock reads any value within this distance
// of the same calendar value taken as UTC.
constexpr qint64 MAX_OFFSET_SECONDS = 15 * 3600;

int wrapHour(int hour) { return ((hour % 24) + 24) % 24; }

Poco::Timestamp fromSeconds(qint64 seconds) { return Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(seconds)); }

// Offset of the reference's zone as seen between its wall clock and the UTC clock, rounded to
// whole minutes (the reference was taken a moment before `now`).
int observedOffsetSeconds(const Poco::DateTime& reference, const Poco::Timestamp& now) {
    const double seconds = static_cast<double>(reference.timestamp() - now) / Poco::Timespan::SECONDS;
    return static_cast<int>(std::lround(seconds / 60.0)) * 60;
}

QDateTime toQDateTime(const Poco::Timestamp& instant) {
    return QDateTime::fromMSecsSinceEpoch(instant.epochMicroseconds() / 1000, Qt::UTC);
}

Launch launchAt(const Poco::Timestamp& instant, const QDate& day, int hour) {
    Launch launch;
    launch.utc = Poco::DateTime(instant);
    launch.localDay = day;
    const Poco::DateTime local(day.year(), day.month(), day.day(), hour);
    launch.adjustmentHours = static_cast<int>((launch.utc - local).totalHours());
    return launch;
}

}  // namespace

Poco::Timestamp launchOnDay(int launchHour, const QDate& day, const QTimeZone& zone) {
    // The wall-clock value sought, counted like a UTC instant.
    const qint64 target = QDateTime(day, QTime(wrapHour(launchHour), 0), Qt::UTC).toSecsSinceEpoch();
    const QDateTime from = QDateTime::fromSecsSinceEpoch(target - MAX_OFFSET_SECONDS, Qt::UTC);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(target + MAX_OFFSET_SECONDS, Qt::UTC);
    const QTimeZone::OffsetDataList changes = zone.hasTransitions() ? zone.transitions(from, to)
                                                                    : QTimeZone::OffsetDataList();
    // Walk the spans of one offset in order; in each the clock runs from start + offset up to
    // end + offset.
    qint64 start = from.toSecsSinceEpoch();
    int offset = zone.offsetFromUtc(from);
    for (int i = 0; i <= changes.size(); ++i) {
        if (start + offset > target) return fromSeconds(start);  // the clock skipped the hour
        const qint64 end = i < changes.size() ? changes[i].atUtc.toSecsSinceEpoch() : to.toSecsSinceEpoch() + 1;
        if (target < end + offset) return fromSeconds(target - offset);
        if (i < changes.size()) {
            start = end;
            offset = changes[i].offsetFromUtc;
        }
    }
    return fromSeconds(target - offset);  // not reached: the last span runs past the target
}

Launch computeFirstRun(int launchHour, const Poco::DateTime& reference, const Poco::Timestamp& now,
                       const QTimeZone& zone) {
    const int hour = wrapHour(launchHour);
    const int offset = observedOffsetSeconds(reference, now);
    const bool zoneMatches = zone.isValid() && zone.offsetFromUtc(toQDateTime(now)) == offset;
    const auto launchOf = [&](const QDate& day) {
        if (zoneMatches) return launchOnDay(hour, day, zone);
        return (Poco::DateTime(day.year(), day.month(), day.day(), hour) - Poco::Timespan(offset, 0)).timestamp();
    };
    // The reference as an instant: a launch equal to it stays on its day.
    const Poco::Timestamp referenceInstant = (reference - Poco::Timespan(offset, 0)).timestamp();
    QDate day(reference.year(), reference.month(), reference.day());
    Poco::Timestamp instant = launchOf(day);
    if (instant < referenceInstant) {
        day = day.addDays(1);
        instant = launchOf(day);
    }
    return launchAt(instant, day, hour);
}

Launch computeNextRun(int launchHour, const QDate& previousDay, int days, const Poco::Timestamp& end,
                      const QTimeZone& zone) {
    const int hour = wrapHour(launchHour);
    const int step = days > 0 ? days : 1;
    QDate day = previousDay.addDays(step);
    Poco::Timestamp instant = launchOnDay(hour, day, zone);
    while (instant < end) {  // the run outlasted the launch after it
        day = day.addDays(step);
        instant = launchOnDay(hour, day, zone);
    }
    return launchAt(instant, day, hour);
}

}  // namespace korvane::utils::scheduler
