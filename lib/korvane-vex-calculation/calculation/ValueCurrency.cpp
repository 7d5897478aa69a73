/*
 * Judges by its time stamps whether a sensor value may count as measured now, and carries read
 * times from the sender's clock to this one. readTimeOnThisHost relies on judgeAnswer for the
 * sender's two times, and its result is what judgeValue can compare with monotonicNowMs. A time of
 * 0 or less means that none is known. The functions keep no state, so the caller has to remember
 * the last time taken.
 */
#include "calculation/ValueCurrency.h"

#include <cmath>
#include <ctime>

namespace korvane::calculation {

int64_t monotonicNowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ValueCurrency judgeValue(int64_t measuredAtMs, int64_t lastTakenAtMs, int64_t nowMs, int64_t maxAgeMs) {
    if (measuredAtMs <= 0) return ValueCurrency::NotMeasured;
    if (measuredAtMs > nowMs) return ValueCurrency::ReadLater;
    // Tested before the age, so an old reading seen again is reported as repeated, not as too old.
    if (lastTakenAtMs > 0 && measuredAtMs == lastTakenAtMs) return ValueCurrency::Repeated;
    if (lastTakenAtMs > 0 && measuredAtMs < lastTakenAtMs) return ValueCurrency::OlderThanLast;
    // Both are positive and measuredAtMs <= nowMs: the difference cannot overflow.
    if (nowMs - measuredAtMs > maxAgeMs) return ValueCurrency::TooOld;
    return ValueCurrency::Current;
}

ValueCurrency judgeAnswer(int64_t measuredAtMs, int64_t answeredAtMs) {
    if (measuredAtMs <= 0) return ValueCurrency::NotMeasured;
    if (answeredAtMs <= 0) return ValueCurrency::NoAnswerTime;
    if (measuredAtMs > answeredAtMs) return ValueCurrency::ReadAfterAnswer;
    return ValueCurrency::Current;
}

int64_t readTimeOnThisHost(int64_t measuredAtMs, int64_t answeredAtMs, int64_t requestedAtMs) {
    if (judgeAnswer(measuredAtMs, answeredAtMs) != ValueCurrency::Current || requestedAtMs <= 0) return 0;
    const int64_t age = answeredAtMs - measuredAtMs;  // 0 <= age, no overflow
    // Measured at 5000, answered at 5300 and requested at 9000 gives an age of 300 and a read time
    // of 8700. The floor is 1 because 0 would mean not measured.
    return age < requestedAtMs ? requestedAtMs - age : 1;
}

bool isMeasuredNumber(double value) { return std::isfinite(value) && std::fabs(value) < kNoValueStandIn; }

const char* describe(ValueCurrency currency) {
    // Without a default label, compilers can warn when a new enumerator has no text; the final
    // return covers values outside the enumeration.
    switch (currency) {
    case ValueCurrency::Current: return "current";
    case ValueCurrency::NotMeasured: return "not measured";
    case ValueCurrency::Repeated: return "the same reading again";
    case ValueCurrency::OlderThanLast: return "older than the reading taken before";
    case ValueCurrency::TooOld: return "older than the limit";
    case ValueCurrency::ReadLater: return "read time later than now";
    case ValueCurrency::NoAnswerTime: return "no time of the sensor manager's answer";
    case ValueCurrency::ReadAfterAnswer: return "read time later than the sensor manager's answer";
    case ValueCurrency::NoNumber: return "no value";
    }
    return "unknown";
}

}  // namespace korvane::calculation
