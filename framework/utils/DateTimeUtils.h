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

// An ISO 8601 date-time as UTC, "yyyy-MM-ddTHH:mm:ss+00:00"; "Invalid datetime" when it does
// not parse. A text with an offset is converted with it; one without is local time.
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
