/*
 * Checks when a sliding window of readings counts as settled by feeding hand-made series to real
 * detectors. The two sampling calls answer in opposite senses: addSample returns true while
 * readings are not stable, addSampleMeanRelative returns true once a reading is accepted. A
 * detector keeps its window between calls, so each scenario builds its own. The line fit is also
 * tested alone through the static fitLine.
 */
#include "calculation/DriftDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using korvane::calculation::DriftDetector;

namespace {

DriftDetector detector(int window, float slopeLimit, float limit) {
    DriftDetector d{};
    d.init(window, slopeLimit, limit);
    return d;
}

// Verdicts (true: not stable) of addSample for each reading.
std::vector<bool> feed(DriftDetector& d, const std::vector<float>& readings) {
    std::vector<bool> verdicts;
    for (float r : readings) verdicts.push_back(d.addSample(r));
    return verdicts;
}

}  // namespace

TEST(DriftDetector, ConstantReadingsSettleWhenTheWindowIsFull) {
    auto d = detector(15, 0.01f, 0.1f);
    const auto verdicts = feed(d, std::vector<float>(20, 7.0f));
    // Index 14 is the fifteenth reading and the first with a full window; its own verdict already
    // counts it.
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(verdicts[i]) << i;
    for (int i = 14; i < 20; ++i) EXPECT_FALSE(verdicts[i]) << i;
    EXPECT_NEAR(d.fittedValue, 7.0f, 1e-5);
    EXPECT_NEAR(d.slope, 0.0f, 1e-6);

    auto mean = detector(15, 2e30f, 1.0f);
    // The fifteen calls that fill the window return false; the sixteenth is the first to return
    // true.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(mean.addSampleMeanRelative(5.0f)) << i;
    EXPECT_TRUE(mean.addSampleMeanRelative(5.0f));
}

TEST(DriftDetector, DriftNoiseAndNaNKeepTheWindowUnsettled) {
    std::vector<float> ramp;
    for (int i = 0; i < 20; ++i) ramp.push_back(7.0f + 0.05f * i);
    auto drifting = detector(15, 0.01f, 0.1f);
    for (bool v : feed(drifting, ramp)) EXPECT_TRUE(v);
    EXPECT_NEAR(drifting.slope, 0.05f, 1e-4);

    // The least-squares line through 7, 8, 7, 8 has slope 0.2 and squared residuals summing to
    // 0.8, so the residual is sqrt(0.8 / 4) = 0.4472. The slope is within its limit of 1.0, which
    // leaves the residual to keep this window unsettled.
    auto noisy = detector(4, 1.0f, 0.1f);
    EXPECT_TRUE(feed(noisy, {7.0f, 8.0f, 7.0f, 8.0f}).back());
    EXPECT_NEAR(noisy.residualRms, 0.4472f, 1e-3);  // divided by the window size

    auto withNaN = detector(3, 0.1f, 0.1f);
    const auto verdicts = feed(withNaN, {1.0f, NAN, 1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(verdicts[2]);
    EXPECT_TRUE(verdicts[3]);
    EXPECT_FALSE(verdicts[4]);  // the NaN has slid out
}

TEST(DriftDetector, WindowLimitsAndRelativeModes) {
    auto large = detector(40, 0.01f, 0.1f);
    EXPECT_EQ(large.capacity, 30);
    const auto verdicts = feed(large, std::vector<float>(30, 1.0f));
    EXPECT_TRUE(verdicts[28]);
    EXPECT_FALSE(verdicts[29]);

    // One point gives slope 0 and residual 0, and limits of 0 accept both, so a value equal to its
    // limit still passes.
    auto single = detector(1, 0.0f, 0.0f);
    EXPECT_FALSE(single.addSample(3.5f));
    EXPECT_EQ(single.slope, 0.0f);
    EXPECT_EQ(single.residualRms, 0.0f);

    auto nearZero = detector(3, -1.0f, 1.0f);
    EXPECT_FALSE(feed(nearZero, {1e-7f, -1e-7f, 1e-8f}).back());
    auto relative = detector(3, -1.0f, 1.0f);  // 1 % of 100
    EXPECT_FALSE(feed(relative, {100.0f, 100.5f, 101.0f}).back());
    // The window carries over from the line above: 103 pushes out 100, and the span grows from 1.0
    // to 2.5.
    EXPECT_TRUE(feed(relative, {103.0f}).back());

    auto zeroMean = detector(3, 2e30f, 1.0f);
    for (float r : {-1.0f, -2.0f, -3.0f}) zeroMean.addSampleMeanRelative(r);
    EXPECT_TRUE(zeroMean.addSampleMeanRelative(-4.0f));
    auto noAbsolute = detector(3, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i) noAbsolute.addSampleMeanRelative(1.0f);
    EXPECT_FALSE(noAbsolute.addSampleMeanRelative(1.0f));

    // A zero-filled detector that was never initialised holds nothing and never settles.
    DriftDetector blank{};
    EXPECT_TRUE(blank.addSample(1.0f));
    EXPECT_FALSE(blank.addSampleMeanRelative(1.0f));
    EXPECT_EQ(blank.count, 0);
}

TEST(DriftDetector, FitLineSolvesAndReducesTheDegree) {
    const float x[] = {0, 1, 2, 3};
    const float y[] = {1, 3, 5, 7};
    float c[2];
    EXPECT_EQ(DriftDetector::fitLine(x, y, 4, c, 1), 0);
    EXPECT_NEAR(c[0], 1.0f, 1e-5);
    EXPECT_NEAR(c[1], 2.0f, 1e-5);
    // The 9s show that both coefficients are written: a single point at y = 5 yields the constant
    // 5 and a slope of 0.
    float one[2] = {9, 9};
    EXPECT_EQ(DriftDetector::fitLine(x, y + 2, 1, one, 1), 0);
    EXPECT_EQ(one[0], 5.0f);
    EXPECT_EQ(one[1], 0.0f);
    // Equal x values leave the slope undetermined, which is reported as -2.
    const float same[] = {2, 2, 2};
    EXPECT_EQ(DriftDetector::fitLine(same, y, 3, c, 1), -2);
}
