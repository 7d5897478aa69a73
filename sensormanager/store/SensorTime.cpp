/*
 * Converts between calendar dates and sensor time by counting days, with 2003-01-01 as day 1 and
 * the time of day added on top. Parsing checks the text's shape, then its fields, then the range
 * of the resulting instant, and reports each failure as a Poco exception. Formatting does the day
 * count in reverse.
 */
#include "store/SensorTime.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

#include <cstdio>
#include <limits>

namespace sensorstore {

namespace {

constexpr int kEpochYear = 2003;
// Sensor time 0, 2002-12-31T00:00:00Z, in Unix seconds.
constexpr Poco::Timestamp::TimeDiff kSensorEpochUnixSeconds = 1041292800;

// The century rule counts here: 2100 lies within the range of a sensor time and has no 29
// February.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year >= kEpochYear && isLeapYear(year) ? 29 : kDays[month - 1];
}

int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }

}  // namespace

// The day is added without subtracting 1, which is why 2003-01-01 gives 86400. For 2004-03-01 the
// sum is 365 + 31 + 29 + 1 = 426 days, or 36806400. The fields aren't checked, so pass a real date
// from 2003 on.
uint32_t sensorTimeFromUtc(int year, int month, int day, int hour, int minute, int second) {
    uint32_t days = 0;
    for (int y = kEpochYear; y < year; ++y) days += static_cast<uint32_t>(daysInYear(y));
    for (int m = 1; m < month; ++m) days += static_cast<uint32_t>(daysInMonth(year, m));
    days += static_cast<uint32_t>(day);
    return days * 86400u + static_cast<uint32_t>(hour * 3600 + minute * 60 + second);
}

uint32_t sensorTimeFromIso8601(const std::string& text) {
    // Poco's parser takes almost any text and turns a month or day 0 into 1; only the ISO 8601
    // shape with fields in range is accepted here.
    static const Poco::RegularExpression shape(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}([.,][0-9]+)?(Z|[+-][0-9]{2}(:?[0-9]{2})?)$");
    if (!shape.match(text)) throw Poco::SyntaxException("Not an ISO 8601 time", text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
    if (!Poco::DateTime::isValid(year, month, day, hour, minute, second))
        throw Poco::SyntaxException("Date or time out of range", text);
    int zoneDifferential = 0;
    const Poco::DateTime local = Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FORMAT, text, zoneDifferential);
    // The parsed value is the clock reading in its own zone, so the offset is subtracted to reach
    // UTC: 2003-01-01T01:00:00+01:00 becomes 86400, the first value accepted. The division drops
    // fractions of a second, and the signed 64-bit result lets the check below see instants before
    // the epoch as negative.
    const Poco::Timestamp::TimeDiff sinceEpoch =
        local.timestamp().epochMicroseconds() / Poco::Timespan::SECONDS - zoneDifferential - kSensorEpochUnixSeconds;
    if (sinceEpoch < kFirstSensorTime || sinceEpoch > std::numeric_limits<uint32_t>::max())
        throw Poco::RangeException("Outside the sensor's calendar", text);
    return static_cast<uint32_t>(sinceEpoch);
}

bool isSensorTime(const std::string& text) {
    try {
        sensorTimeFromIso8601(text);
        return true;
    } catch (const Poco::Exception&) {
        return false;
    }
}

std::string sensorTimeToIso8601(uint32_t sensorTime) {
    uint32_t days = sensorTime / 86400u;
    const uint32_t seconds = sensorTime % 86400u;
    // Only the date is lifted; the time of day stays, so 3600 gives the same text as 90000,
    // 2003-01-01T01:00:00Z.
    if (days == 0) days = 1;
    int year = kEpochYear;
    while (days > static_cast<uint32_t>(daysInYear(year))) days -= static_cast<uint32_t>(daysInYear(year++));
    int month = 1;
    while (days > static_cast<uint32_t>(daysInMonth(year, month))) days -= static_cast<uint32_t>(daysInMonth(year, month++));
    char text[64];  // room for any int year, month and day
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02u:%02u:%02uZ", year, month, static_cast<int>(days),
                  seconds / 3600u, seconds / 60u % 60u, seconds % 60u);
    return text;
}

}  // namespace sensorstore
