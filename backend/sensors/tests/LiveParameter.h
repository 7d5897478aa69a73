#pragma once

#include "dto/LiveDataRecords.h"

#include "calculation/ValueCurrency.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace korvane::testing {

// One measured quantity of a sensor's live data with a single mode.
inline tessaro::vex::dto::ParameterDto liveParameter(const std::string& name, const std::string& mode,
                                                     const std::string& unit, double value) {
    tessaro::vex::dto::ParameterDto parameter;
    parameter.name = name;
    tessaro::vex::dto::ParameterModeDto reading;
    reading.name = mode;
    reading.unit = unit;
    reading.value = value;
    parameter.modes.push_back(reading);
    return parameter;
}

// The read time of a reading a scripted sensor takes now: the monotonic clock, later than every
// read time given before even within one millisecond.
inline int64_t freshReadTime() {
    static std::atomic<int64_t> last{0};
    int64_t previous = last.load();
    int64_t next = 0;
    do {
        next = std::max(calculation::monotonicNowMs(), previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

}  // namespace korvane::testing
