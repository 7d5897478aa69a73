#pragma once

#include "dto/LiveDataRecords.h"

#include "calculation/ValueCurrency.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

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
// read time given before (it waits for the next millisecond where needed), never later than now.
inline int64_t freshReadTime() {
    static std::atomic<int64_t> last{0};
    for (;;) {
        int64_t previous = last.load();
        const int64_t now = calculation::monotonicNowMs();
        if (now > previous) {
            if (last.compare_exchange_weak(previous, now)) return now;
        } else {
            std::this_thread::yield();
        }
    }
}

// The live-data document a pH sensor that reads every 500 ms answers now: its last reading.
inline std::string halfSecondLiveData(const std::string& id) {
    const int64_t nowMs = calculation::monotonicNowMs();
    const std::string now = std::to_string(nowMs);
    const std::string readAt = std::to_string(nowMs - nowMs % 500);
    return R"({"MeasureInfo":{"slot":"A","sensor":{"type":"pH","uniqueId":")" + id +
           R"(","model":"M","serialNo":"S"},"measuredAtMs":)" + readAt + R"(,"answeredAtMs":)" + now +
           R"(},"parameters":[{"name":"pH","modes":[{"name":"pH","units":["pH"],"values":[7.0]}]}]})";
}

}  // namespace korvane::testing
