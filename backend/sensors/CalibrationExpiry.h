#pragma once

#include <cstdint>
#include <string>

namespace korvane::sensor {

// Whether an active interval of a valid, not-default calibration has run out: the completion
// time (ISO 8601 with zone, compared as an instant) plus the interval in whole days lies
// strictly before now (nanoseconds since the Unix epoch). An empty time counts as expired, an
// unreadable one as not expired.
bool isCalibrationExpired(const std::string& completedAt, int32_t intervalDays, bool intervalActive, bool valid,
                          bool onDefault, int64_t nowNanoseconds);

}  // namespace korvane::sensor
