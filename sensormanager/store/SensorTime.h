#pragma once

// Sensor time: unsigned seconds counted from 2002-12-31T00:00:00Z, the time of every raw
// calibration record of the sensors.

#include <cstdint>
#include <string>

namespace sensorstore {

uint32_t sensorTimeFromUtc(int year, int month, int day, int hour, int minute, int second);
// Parses ISO 8601 text (date, "T", time, zone) and converts it; Poco::SyntaxException when
// the text is not ISO 8601.
uint32_t sensorTimeFromIso8601(const std::string& text);
// "YYYY-MM-DDThh:mm:ssZ"; a value below one day carries the date 2003-01-01.
std::string sensorTimeToIso8601(uint32_t sensorTime);

}  // namespace sensorstore
