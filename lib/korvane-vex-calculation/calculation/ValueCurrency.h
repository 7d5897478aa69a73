#pragma once

#include <cstdint>

namespace korvane::calculation {

// Whether a sensor value may be stored or used as measured now.
//
// A value carries the time the sensor manager read it from the sensor, in milliseconds of the
// host's monotonic clock (CLOCK_MONOTONIC, shared by every process of the instrument and not moved
// by a change of the date or the time). Its arrival time says nothing: after a stall the sensor
// manager answers the queued requests with the value it read before.
//
// The sensor manager reads each sensor about every 0.5 s and the backend takes its values once a
// second, so a value is normally less than 1.7 s old where it is used; twice the backend's reading
// period is the limit.
constexpr int64_t kSensorReadingPeriodMs = 1000;
constexpr int64_t kMaxValueAgeMs = 2 * kSensorReadingPeriodMs;

enum class ValueCurrency {
    Current,
    NotMeasured,   // no read time: never read, or from a peer that does not send one
    Repeated,      // the very reading taken last time
    OlderThanLast, // read before the reading taken last time
    TooOld,        // read longer ago than the limit
};

// The host's monotonic clock in milliseconds, the clock of every read time.
int64_t monotonicNowMs();

// measuredAtMs: the value's read time; lastTakenAtMs: the read time of the value the same user
// (a run, a calibration step) took last from the same sensor, 0 for none. A value at the limit is
// still current.
ValueCurrency judgeValue(int64_t measuredAtMs, int64_t lastTakenAtMs, int64_t nowMs,
                         int64_t maxAgeMs = kMaxValueAgeMs);

inline bool isCurrent(int64_t measuredAtMs, int64_t lastTakenAtMs, int64_t nowMs, int64_t maxAgeMs = kMaxValueAgeMs) {
    return judgeValue(measuredAtMs, lastTakenAtMs, nowMs, maxAgeMs) == ValueCurrency::Current;
}

// A short English text for logs: "current", "not measured", "the same reading again", ...
const char* describe(ValueCurrency currency);

}  // namespace korvane::calculation
