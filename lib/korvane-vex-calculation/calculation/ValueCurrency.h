#pragma once

#include <cstdint>

namespace korvane::calculation {

// Whether a sensor value may be stored or used as measured now.
//
// The sensor manager sends with each value the time it read it from the sensor and the time it
// wrote its answer, both in milliseconds of its host's monotonic clock (CLOCK_MONOTONIC, not moved
// by a change of the date or the time). That host and its clock may be another one's, so the
// backend carries the read time into its own clock by the value's age at the answer
// (readTimeOnThisHost); from there on every read time is on the clock of the instrument's host,
// shared by the backend and the touch interface.
//
// The sensor manager reads each sensor about every 0.5 s; the backend runs its sensor cycle once a
// second and takes the live data in between every 250 ms, so a value is normally well under a second
// old where it is used; twice the backend's cycle is the limit.
constexpr int64_t kSensorReadingPeriodMs = 1000;
constexpr int64_t kMaxValueAgeMs = 2 * kSensorReadingPeriodMs;

enum class ValueCurrency {
    Current,
    NotMeasured,     // no read time: never read, or from a peer that does not send one
    Repeated,        // the very reading taken last time
    OlderThanLast,   // read before the reading taken last time
    TooOld,          // read longer ago than the limit
    ReadLater,       // read time later than now: no reading
    NoAnswerTime,    // a read time without the time of the answer: its age is unknown
    ReadAfterAnswer, // read time later than the answer that carries it: no reading
    NoNumber,        // the value is no number (absent, null, NaN, text, the stand-in for none)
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

// Whether an answer's read time can be carried into this host's clock: Current when it can,
// otherwise why not (NotMeasured, NoAnswerTime, ReadAfterAnswer). Both times are the sensor
// manager's, as it sent them (0: not sent).
ValueCurrency judgeAnswer(int64_t measuredAtMs, int64_t answeredAtMs);

// The read time of an answer on this host's clock, 0 when judgeAnswer refuses it. requestedAtMs is
// this host's time when the request went out: the answer was written after it, so the value is
// taken for at least as old as it is, however long the answer took or however far the sensor
// manager's clock is from this one. A value older than this host's clock gives 1.
int64_t readTimeOnThisHost(int64_t measuredAtMs, int64_t answeredAtMs, int64_t requestedAtMs);

// The sensor manager writes NaN and the infinities as +-1e99; from there on a value is no number.
constexpr double kNoValueStandIn = 1e99;

// Whether a value the sensor manager sent is a measured number.
bool isMeasuredNumber(double value);

// A short English text for logs: "current", "not measured", "the same reading again", ...
const char* describe(ValueCurrency currency);

}  // namespace korvane::calculation
