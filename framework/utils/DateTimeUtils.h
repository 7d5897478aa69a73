#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace korvane::utils {

namespace DateTime {

// What the screens need to show a stored time stamp in the instrument's settings.
struct LocalDateTimeSettings {
    std::string dateTime;          // ISO 8601; empty or "-": no value
    std::string timeZone;          // IANA identifier
    bool daylightSavingTime = false;
    std::int32_t dateFormat = 0;   // 0 dd.MM.yyyy, 1 MM.dd.yyyy, 2 MM/dd/yyyy, 3 dd MMM yyyy, else none
    std::int32_t timeFormat = 0;   // 0 twelve-hour clock with am/pm, else 24-hour clock
    bool addSemicolonSeparator = false;
};

}  // namespace DateTime

// Sleeps until `seconds` have passed since `start`; returns at once when they already have.
void sleepRemainingSeconds(std::chrono::steady_clock::time_point start, std::uint32_t seconds);

// A real time written exactly as "YYYY-MM-DD HH:MM:SS".
bool isUtcClockText(const std::string& text);

// The zone whose clock the instrument shows around `at`: the configured zone, or with daylight
// saving switched off its standard time all year (a fixed offset); UTC for an empty or unknown zone.
QTimeZone clockTimeZone(const QString& timeZoneId, bool daylightSavingTime, const QDateTime& at);
// The wall-clock time of `instant` on that clock.
QDateTime dateTimeInTimeZone(const QDateTime& instant, const QString& timeZoneId, bool daylightSavingTime);
QDateTime getCurrentDateTimeInTimeZone(const QString& timeZoneId, bool daylightSavingTime);

// The grammar of a stored time text, unanchored and without capturing groups: a date the calendar
// has from the year 1 on, "T" or a blank, time to the second with an optional fraction of at most
// kStoredFractionDigits digits (the database's precision, which it reads without rounding), then "Z",
// an offset "+hh:mm", "+hhmm" or "+hh" (or "-") of at most 14 hours, or nothing. The database
// reads stored texts by the same grammar.
extern const char* const kStoredTimePattern;
// The texts of kStoredTimePattern whose day is 01 to 28, which every month has: a match a machine
// makes in fewer steps, for most stored texts.
extern const char* const kStoredEarlyDayPattern;
inline constexpr int kStoredFractionDigits = 6;

// The instant a stored time text names, in UTC: converted with its offset or "Z"; a text without
// one was written on the instrument's clock, which runs in UTC. Invalid for a text outside the
// grammar, a day the calendar lacks or the year 0.
QDateTime storedTimeInstant(const QString& text);

// An instant as "yyyy-MM-ddTHH:mm:ss+00:00", fractions dropped; years keep at least four digits
// and a sign before the first.
QString utcIsoDateTime(const QDateTime& instant);

// A stored time text (see storedTimeInstant) in the form of utcIsoDateTime, or as given where its
// instant in UTC falls before the year 1 or after 9999; "Invalid datetime" when it does not read.
QString toUtcIsoDateTime(const QString& isoDateTime);

// 0 for the twelve-hour clock (12), 1 for every other hour format.
int timeFormatIndex(const int& hourFormat);

// The language of the month names that screens and reports show: the interface's language,
// set at each switch; English until the first.
void setDisplayLocale(const QLocale& locale);
QLocale displayLocale();

// The date part of a display text by date format (see LocalDateTimeSettings), its month named in
// the display language; empty for a format without a date.
QString displayDate(const QDateTime& dateTime, std::int32_t dateFormat);

// A stored time stamp as the screens show it (see LocalDateTimeSettings); "-" for no value.
std::string isoDateTimeToLocalString(const std::shared_ptr<DateTime::LocalDateTimeSettings>& settings);

// The current local time in strftime notation.
std::string getCurrentTimeString(const std::string& format);

// A stored time stamp as "yyyy-MM-dd HH:mm:ss UTC"; "-" when it does not parse.
std::string formatIsoTimestampAsUtc(const std::string& timestamp);

}  // namespace korvane::utils
