#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace korvane::calculation;

TEST(ValueCurrency, JudgesTheReadTimeAgainstTheLastTakenAndTheLimit) {
    const int64_t now = 1'000'000;
    struct Case {
        const char* what;
        int64_t measuredAt;
        int64_t lastTaken;
        ValueCurrency expected;
    };
    const Case cases[] = {
        {"fresh, first of the run", now - 300, 0, ValueCurrency::Current},
        {"fresh, after the last one", now - 300, now - 1300, ValueCurrency::Current},
        {"the same reading again", now - 300, now - 300, ValueCurrency::Repeated},
        {"older than the last one", now - 900, now - 300, ValueCurrency::OlderThanLast},
        {"older than the limit", now - kMaxValueAgeMs - 1, 0, ValueCurrency::TooOld},
        {"at the limit", now - kMaxValueAgeMs, 0, ValueCurrency::Current},
        {"no read time", 0, 0, ValueCurrency::NotMeasured},
        {"no read time after a reading", 0, now - 300, ValueCurrency::NotMeasured},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeValue(c.measuredAt, c.lastTaken, now), c.expected) << c.what;
        EXPECT_EQ(isCurrent(c.measuredAt, c.lastTaken, now), c.expected == ValueCurrency::Current) << c.what;
    }
    EXPECT_STREQ(describe(ValueCurrency::TooOld), "older than the limit");
}

TEST(ValueCurrency, TheClockIsTheHostsMonotonicClock) {
    const auto steady = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    EXPECT_NEAR(static_cast<double>(monotonicNowMs()), static_cast<double>(steady), 50.0);
}
