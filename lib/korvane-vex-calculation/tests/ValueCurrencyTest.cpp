/*
 * Checks how a reading's age decides whether it may be used, and how a read time from another
 * machine's clock is converted before that decision. An answer is judged first with judgeAnswer,
 * readTimeOnThisHost turns its times into a local read time, and judgeValue compares that with the
 * last reading taken and the age limit. All times are int64 milliseconds, and 0 stands for no time
 * throughout. The case tables name each row so that a failure prints which one broke.
 */
#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace korvane::calculation;

TEST(ValueCurrency, JudgesTheReadTimeAgainstTheLastTakenAndTheLimit) {
    const int64_t now = 1'000'000;
    struct Case {
        const char* what;
        int64_t measuredAt;
        int64_t lastTaken;
        ValueCurrency expected;
    };
    // Several rows fit more than one verdict and so fix the precedence. A read time of 0 is
    // NotMeasured even though it is also older than the last reading, and a time after now is
    // ReadLater whatever was taken before. The age limit is inclusive: exactly kMaxValueAgeMs is
    // Current, one millisecond more is TooOld.
    const Case cases[] = {
        {"fresh, first of the run", now - 300, 0, ValueCurrency::Current},
        {"fresh, after the last one", now - 300, now - 1300, ValueCurrency::Current},
        {"the same reading again", now - 300, now - 300, ValueCurrency::Repeated},
        {"older than the last one", now - 900, now - 300, ValueCurrency::OlderThanLast},
        {"older than the limit", now - kMaxValueAgeMs - 1, 0, ValueCurrency::TooOld},
        {"at the limit", now - kMaxValueAgeMs, 0, ValueCurrency::Current},
        {"no read time", 0, 0, ValueCurrency::NotMeasured},
        {"no read time after a reading", 0, now - 300, ValueCurrency::NotMeasured},
        {"read time later than now", now + 1, 0, ValueCurrency::ReadLater},
        {"read time later than now after a reading", now + 5000, now - 300, ValueCurrency::ReadLater},
        {"the largest read time", std::numeric_limits<int64_t>::max(), now - 300, ValueCurrency::ReadLater},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeValue(c.measuredAt, c.lastTaken, now), c.expected) << c.what;
        // isCurrent has to agree with judgeValue on every row, so the two cannot drift apart.
        EXPECT_EQ(isCurrent(c.measuredAt, c.lastTaken, now), c.expected == ValueCurrency::Current) << c.what;
    }
    EXPECT_STREQ(describe(ValueCurrency::TooOld), "older than the limit");
}

TEST(ValueCurrency, TheClockIsTheHostsMonotonicClock) {
    const auto steady = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // The clocks are read one after the other, so 50 ms of tolerance covers the time between the
    // two reads. A clock with another epoch would miss by far more.
    EXPECT_NEAR(static_cast<double>(monotonicNowMs()), static_cast<double>(steady), 50.0);
}

// The sensor manager's read time is carried into this host's clock by the value's age at the
// answer; the request's own send time is the earliest the answer can have been written.
TEST(ValueCurrency, AnAnswersReadTimeOnThisHostsClock) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const int64_t requested = 5'000'000;
    struct Case {
        const char* what;
        int64_t measured, answered;  // the sensor manager's clock
        ValueCurrency answer;
        int64_t local;  // on this host's clock
    };
    // The local time is requested - (answered - measured), so a constant difference between the
    // clocks cancels out. In the first row the age is 305 ms, which gives requested - 305. An age
    // larger than this host's clock would go negative and is held at 1, because 0 already means no
    // read time. Rows that are not Current give 0.
    const Case cases[] = {
        {"same clock, read 300 ms before the answer", requested - 300, requested + 5, ValueCurrency::Current,
         requested - 305},
        {"a clock an hour ahead", requested + 3'600'000 - 300, requested + 3'600'000, ValueCurrency::Current,
         requested - 300},
        {"a clock 50 minutes behind", 1'000'000, 1'000'400, ValueCurrency::Current, requested - 400},
        {"a stalled sensor manager's last reading", 1'000'000, 1'000'000 + 3'600'000, ValueCurrency::Current,
         requested - 3'600'000},
        {"read when answered", 7'000, 7'000, ValueCurrency::Current, requested},
        {"older than this host's clock", 1, kMax, ValueCurrency::Current, 1},
        {"read after the answer", 7'001, 7'000, ValueCurrency::ReadAfterAnswer, 0},
        {"the largest read time", kMax, 7'000, ValueCurrency::ReadAfterAnswer, 0},
        {"no answer time (an older sensor manager)", 7'000, 0, ValueCurrency::NoAnswerTime, 0},
        {"no read time", 0, 7'000, ValueCurrency::NotMeasured, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeAnswer(c.measured, c.answered), c.answer) << c.what;
        const int64_t local = readTimeOnThisHost(c.measured, c.answered, requested);
        EXPECT_EQ(local, c.local) << c.what;
        // A converted time is never later than the request, so judging it at or after the request
        // cannot yield ReadLater.
        EXPECT_LE(local, requested) << c.what;
    }
    // The hour-ahead clock's stalled reading is too old here, the fresh one current.
    EXPECT_EQ(judgeValue(readTimeOnThisHost(1'000'000, 4'600'000, requested), 0, requested + 10), ValueCurrency::TooOld);
    // The age is 300 ms, so the local time is 4,999,700 and the value is 310 ms old when judged.
    // The stalled reading above lands at 1,400,000 instead.
    EXPECT_EQ(judgeValue(readTimeOnThisHost(4'599'700, 4'600'000, requested), 0, requested + 10), ValueCurrency::Current);
}

TEST(ValueCurrency, TheSensorManagersStandInForNoValueIsNoNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cut-off is on magnitude: 9.99e98 is still a number, 1e99 is not, with either sign. Zero
    // is an ordinary measurement.
    const struct {
        double value;
        bool number;
    } cases[] = {{7.0, true}, {0.0, true},     {-1e98, true}, {9.99e98, true}, {1e99, false},
                 {-1e99, false}, {1e300, false}, {inf, false},  {-inf, false},  {nan, false}};
    for (const auto& c : cases) EXPECT_EQ(isMeasuredNumber(c.value), c.number) << c.value;
    EXPECT_STREQ(describe(ValueCurrency::NoNumber), "no value");
}
