#include "store/SensorTime.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

#include <cstdio>

namespace sensorstore {

namespace {

constexpr int kEpochYear = 2003;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year >= kEpochYear && isLeapYear(year) ? 29 : kDays[month - 1];
}

int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }

}  // namespace

uint32_t sensorTimeFromUtc(int year, int month, int day, int hour, int minute, int second) {
    uint32_t days = 0;
    for (int y = kEpochYear; y < year; ++y) days += static_cast<uint32_t>(daysInYear(y));
    for (int m = 1; m < month; ++m) days += static_cast<uint32_t>(daysInMonth(year, m));
    days += static_cast<uint32_t>(day);
    return days * 86400u + static_cast<uint32_t>(hour * 3600 + minute * 60 + second);
}

uint32_t sensorTimeFromIso8601(const std::string& text) {
    // Poco's parser takes almost any text; only the ISO 8601 shape is accepted here.
    static const Poco::RegularExpression shape(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}([.,][0-9]+)?(Z|[+-][0-9]{2}(:?[0-9]{2})?)$");
    if (!shape.match(text)) throw Poco::SyntaxException("Not an ISO 8601 time", text);
    int zoneDifferential = 0;
    Poco::DateTime parsed = Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FORMAT, text, zoneDifferential);
    parsed.makeUTC(zoneDifferential);
    return sensorTimeFromUtc(parsed.year(), parsed.month(), parsed.day(), parsed.hour(), parsed.minute(),
                             parsed.second());
}

std::string sensorTimeToIso8601(uint32_t sensorTime) {
    uint32_t days = sensorTime / 86400u;
    const uint32_t seconds = sensorTime % 86400u;
    if (days == 0) days = 1;
    int year = kEpochYear;
    while (days > static_cast<uint32_t>(daysInYear(year))) days -= static_cast<uint32_t>(daysInYear(year++));
    int month = 1;
    while (days > static_cast<uint32_t>(daysInMonth(year, month))) days -= static_cast<uint32_t>(daysInMonth(year, month++));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02u:%02u:%02uZ", year, month, static_cast<int>(days),
                  seconds / 3600u, seconds / 60u % 60u, seconds % 60u);
    return text;
}

}  // namespace sensorstore
