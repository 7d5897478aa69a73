#include "FirstRunTime.h"

#include <Poco/Timespan.h>

#include <QDateTime>

#include <cmath>

namespace korvane::utils::scheduler {

namespace {

// Offset of the reference's zone as seen between its wall clock and the UTC clock, rounded to
// whole minutes (the reference was taken a moment before `now`).
int observedOffsetSeconds(const Poco::DateTime& reference, const Poco::Timestamp& now) {
    const double seconds = static_cast<double>(reference.timestamp() - now) / Poco::Timespan::SECONDS;
    return static_cast<int>(std::lround(seconds / 60.0)) * 60;
}

QDateTime toQDateTime(const Poco::Timestamp& instant) {
    return QDateTime::fromMSecsSinceEpoch(instant.epochMicroseconds() / 1000, Qt::UTC);
}

Poco::DateTime localToUtc(const Poco::DateTime& local, const QTimeZone& zone) {
    const QDateTime zoned(QDate(local.year(), local.month(), local.day()),
                          QTime(local.hour(), local.minute(), local.second()), zone);
    return Poco::DateTime(Poco::Timestamp(zoned.toMSecsSinceEpoch() * 1000));
}

}  // namespace

FirstRun computeFirstRun(int launchHour, const Poco::DateTime& reference, const Poco::Timestamp& now,
                         const QTimeZone& zone) {
    const int hour = ((launchHour % 24) + 24) % 24;
    Poco::DateTime local(reference.year(), reference.month(), reference.day(), hour);
    if (local < reference) local += Poco::Timespan(1, 0, 0, 0, 0);

    const int offset = observedOffsetSeconds(reference, now);
    const bool zoneMatches = zone.isValid() && zone.offsetFromUtc(toQDateTime(now)) == offset;
    FirstRun run;
    run.utc = zoneMatches ? localToUtc(local, zone) : local - Poco::Timespan(offset, 0);
    run.adjustmentHours = static_cast<int>((run.utc - local).totalHours());
    return run;
}

}  // namespace korvane::utils::scheduler
