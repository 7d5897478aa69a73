#pragma once

// Sensor time: unsigned seconds counted from 2002-12-31T00:00:00Z, the time of every raw
// calibration record of the sensors.

#include <cstdint>
#include <string>

namespace sensorstore {

// The first and the last instant a sensor time holds: 2003-01-01T00:00:00Z (86400; smaller
// values read back as that day) and 2139-02-06T06:28:15Z (the largest 32-bit value).
inline constexpr uint32_t kFirstSensorTime = 86400;

uint32_t sensorTimeFromUtc(int year, int month, int day, int hour, int minute, int second);
// Parses ISO 8601 text (date, "T", time, zone) and converts it, to the second.
// Poco::SyntaxException when the text is not ISO 8601 or a field is out of range (a month or
// day 0 included); Poco::RangeException when the instant lies outside what a sensor time holds.
uint32_t sensorTimeFromIso8601(const std::string& text);
// Whether sensorTimeFromIso8601 takes the text.
bool isSensorTime(const std::string& text);
// "YYYY-MM-DDThh:mm:ssZ"; a value below one day carries the date 2003-01-01.
std::string sensorTimeToIso8601(uint32_t sensorTime);

}  // namespace sensorstore
