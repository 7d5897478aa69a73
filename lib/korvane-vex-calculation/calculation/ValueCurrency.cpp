#include "calculation/ValueCurrency.h"

#include <ctime>

namespace korvane::calculation {

int64_t monotonicNowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ValueCurrency judgeValue(int64_t measuredAtMs, int64_t lastTakenAtMs, int64_t nowMs, int64_t maxAgeMs) {
    if (measuredAtMs <= 0) return ValueCurrency::NotMeasured;
    if (lastTakenAtMs > 0 && measuredAtMs == lastTakenAtMs) return ValueCurrency::Repeated;
    if (lastTakenAtMs > 0 && measuredAtMs < lastTakenAtMs) return ValueCurrency::OlderThanLast;
    if (nowMs - measuredAtMs > maxAgeMs) return ValueCurrency::TooOld;
    return ValueCurrency::Current;
}

const char* describe(ValueCurrency currency) {
    switch (currency) {
    case ValueCurrency::Current: return "current";
    case ValueCurrency::NotMeasured: return "not measured";
    case ValueCurrency::Repeated: return "the same reading again";
    case ValueCurrency::OlderThanLast: return "older than the reading taken before";
    case ValueCurrency::TooOld: return "older than the limit";
    }
    return "unknown";
}

}  // namespace korvane::calculation
