/*
 * Checks the pH and oxygen formulas against values that can be worked out by hand. Temperatures go
 * into the pH functions in kelvin, while the buffer tables and the oxygen functions use degrees
 * Celsius. Functions that return a bool fill an output argument, and the tests preset that
 * argument to a marker value to prove that a refused input leaves it untouched. The rating tests
 * sit on or near the band edges, where a changed comparison would show.
 */
#include "calculation/OxygenCalculation.h"
#include "calculation/PhCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane::calculation;

namespace {

// One table runs down in temperature and the other runs up, so lookups must not depend on the
// order of the rows.
const BufferTablePoint kNeutralTable[] = {{25.0f, 7.00f}, {10.0f, 7.06f}};
const BufferTablePoint kAcidTable[] = {{10.0f, 4.00f}, {25.0f, 4.01f}, {40.0f, 4.03f}};

constexpr float k25 = 298.15f;

}  // namespace

TEST(PhCalculation, InterpolationOfABufferTable) {
    const BufferDefinition neutral{kNeutralTable, 7.0f, 2};
    // 290.65 K is 17.5 °C, halfway between the rows at 10 and 25 °C, so the result is halfway
    // between 7.06 and 7.00.
    EXPECT_NEAR(interpolateBufferValue(neutral, 290.65f), 7.03f, 1e-4f);
    // A temperature outside the table gives -1 instead of an extrapolated value.
    EXPECT_EQ(interpolateBufferValue(neutral, 273.15f + 9.9f), -1.0f);
    EXPECT_EQ(interpolateBufferValue(neutral, k25), 7.00f);
    const BufferTablePoint single[] = {{25.0f, 6.5f}};
    const BufferDefinition one{single, 6.5f, 1};
    EXPECT_EQ(interpolateBufferValue(one, k25), 6.5f);
    // A table with one row has no range to interpolate in, so half a degree away already gives -1.
    EXPECT_EQ(interpolateBufferValue(one, k25 + 0.5f), -1.0f);
}

TEST(PhCalculation, Recognition) {
    const BufferDefinition buffers[] = {{kAcidTable, 4.01f, 3}, {kNeutralTable, 7.0f, 2}};
    const BufferSetView set{buffers, 2};
    float nominal = -5.0f;
    // The result is the buffer's position counted from 1, which leaves 0 free to mean that none
    // was recognized. At 25 °C, pH 7 lies at 0 mV and pH 4.01 near 2.99 * 59.16 = 176.9 mV.
    EXPECT_EQ(recognizeBuffer(set, {10.0f, k25}, nominal), 2);
    EXPECT_EQ(nominal, 7.0f);
    EXPECT_EQ(recognizeBuffer(set, {177.5f, k25}, nominal), 1);
    EXPECT_EQ(nominal, 4.01f);
    nominal = -5.0f;
    // 45 mV and 100 mV are too far from both buffers, and nominal keeps its marker.
    EXPECT_EQ(recognizeBuffer(set, {45.0f, k25}, nominal), 0);
    EXPECT_EQ(recognizeBuffer(set, {100.0f, k25}, nominal), 0);
    EXPECT_EQ(nominal, -5.0f);
    // Two buffers within the window: the later one wins.
    const BufferTablePoint near7[] = {{25.0f, 7.5f}};
    const BufferDefinition close[] = {{near7, 7.5f, 1}, {kNeutralTable, 7.0f, 2}};
    // pH 7.5 lies near -29.6 mV, so -15 mV is slightly closer to the first buffer than to the
    // second at 0 mV. The second is still chosen: position in the set decides, not distance.
    EXPECT_EQ(recognizeBuffer({close, 2}, {-15.0f, k25}, nominal), 2);
}

TEST(PhCalculation, PhFromPotential) {
    float ph = -1.0f;
    EXPECT_TRUE(calcPhFromPotential({0.0f, k25}, {-59.16f, 0.0f}, ph));
    EXPECT_FLOAT_EQ(ph, 7.0f);
    ph = -1.0f;
    // A slope of -49.9 or an offset of 45.5 is refused, and ph keeps its marker.
    EXPECT_FALSE(calcPhFromPotential({0.0f, k25}, {-49.9f, 0.0f}, ph));
    EXPECT_FALSE(calcPhFromPotential({0.0f, k25}, {-59.16f, 45.5f}, ph));
    EXPECT_EQ(ph, -1.0f);
}

TEST(PhCalculation, TwoPointsEqualTheRegression) {
    const PhCalPoint points[] = {{0.0f, k25, 7.0f}, {176.9f, k25, 4.01f}};
    SlopeOffset two{}, fit{};
    EXPECT_TRUE(calcTwoPointSlopeOffset(points, two));
    EXPECT_TRUE(calcRegressionSlopeOffset(2, points, fit));
    // The slope is 176.9 / (4.01 - 7.0), about -59.16. The offset is 0 because the pH 7 point
    // reads 0 mV. A regression over just two points passes through both, so it must agree.
    EXPECT_NEAR(two.slope, -59.16f, 0.02f);
    EXPECT_NEAR(two.offset, 0.0f, 1e-3f);
    EXPECT_NEAR(fit.slope, two.slope, 1e-3f);
    EXPECT_NEAR(fit.offset, two.offset, 1e-3f);
    SlopeOffset untouched{1.0f, 2.0f};
    EXPECT_FALSE(calcRegressionSlopeOffset(1, points, untouched));
    // One point is too few and eight are too many; both calls leave the output as it was.
    const PhCalPoint eight[8] = {};
    EXPECT_FALSE(calcRegressionSlopeOffset(8, eight, untouched));
    EXPECT_EQ(untouched.slope, 1.0f);
    getDefaultSlopeOffset(untouched);
    EXPECT_EQ(untouched.slope, -59.16f);
    EXPECT_EQ(untouched.offset, 0.0f);
}

TEST(PhCalculation, BandsAndPercentScores) {
    const struct {
        float slope, offset;
        // A poor slope is not made up for by a good offset: -55 with offset 0 still grades 1. An
        // offset of exactly 15 belongs to the better band.
        int bands;
    } bands[] = {{-59, 10, 4}, {-59, 17, 3}, {-59, 22, 2}, {-55, 0, 1}, {-63, 0, 0}, {-59, 15, 4}, {-59, 30.5f, 0}};
    for (const auto& b : bands) EXPECT_EQ(ratePhCalibrationBands({b.slope, b.offset}), b.bands) << b.slope << " " << b.offset;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ratePhCalibrationBands({nan, 0.0f}), 0);  // a NaN slope grades 0

    // The slope score is not symmetric: 1.84 steeper than the reference costs 50 points, while
    // 4.58 flatter costs 75.
    EXPECT_NEAR(rateSlopePercent(-61.0f, -59.16f), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rateSlopePercent(-59.16f, -59.16f), 100.0f);
    EXPECT_NEAR(rateSlopePercent(-54.58f, -59.16f), 25.0f, 0.1f);
    EXPECT_EQ(rateSlopePercent(-49.0f, -59.16f), 0.0f);
    EXPECT_EQ(rateSlopePercent(-62.5f, -59.16f), 0.0f);
    EXPECT_EQ(rateSlopePercent(nan, -59.16f), 0.0f);
    EXPECT_FLOAT_EQ(rateOffsetPercent(15.0f, 0.0f), 50.0f);
    EXPECT_FLOAT_EQ(rateOffsetPercent(-15.0f, 0.0f), 50.0f);
    // Beyond 30 the offset score stops at 0 and does not go negative.
    EXPECT_EQ(rateOffsetPercent(-31.0f, 0.0f), 0.0f);
    EXPECT_EQ(rateOffsetPercent(31.0f, 0.0f), 0.0f);
    EXPECT_EQ(rateOffsetPercent(nan, 0.0f), 0.0f);

    // Here at least one of the two scores is 100 each time, so the other one sets the quality.
    EXPECT_EQ(ratePhCalibrationQuality(0.0f, 0.0f, -59.0f, -59.0f), 100);
    EXPECT_EQ(ratePhCalibrationQuality(15.0f, 0.0f, -59.0f, -59.0f), 50);
    EXPECT_EQ(ratePhCalibrationQuality(0.0f, 0.0f, -54.5f, -59.0f), 25);
}

TEST(OxygenCalculation, ValuesAt25Degrees) {
    EXPECT_NEAR(calcWaterVapourPressure(25.0f), 31.68f, 0.01f);
    float p = -1.0f;
    // Asserted because the next check reads p. Vapour pressure is taken off first: (1013.25 -
    // 31.68) * 0.2095 is about 205.6.
    ASSERT_TRUE(calcOxygenPartialPressure(p, 1013.25f, 25.0f));
    EXPECT_NEAR(p, 205.6f, 0.05f);
    EXPECT_NEAR(calcOxygenConcentration(205.6f, 25.0f, 0.0f), 8.26f, 0.01f);
    EXPECT_LT(calcOxygenConcentration(205.6f, 25.0f, 35.0f), 8.26f);
    EXPECT_EQ(calcOxygenConcentration(-5.0f, 25.0f, 0.0f), 0.0f);
    EXPECT_NEAR(calcOxygenSaturationRatio(205.6f, 25.0f, 1013.25f), 1.0f, 1e-3f);
    p = -1.0f;
    EXPECT_FALSE(calcOxygenPartialPressure(p, 0.0f, 25.0f));
    EXPECT_EQ(p, -1.0f);
    EXPECT_EQ(calcOxygenSaturationRatio(205.6f, 25.0f, 0.0f), 0.0f);
}

TEST(OxygenCalculation, SlopeRatingAtItsFloatBounds) {
    // 1.06f is stored just below 1.06 and rates 3, while 0.94f is stored just below 0.94, slightly
    // more than 0.06 from 1, and rates 2. Retyping these cases as double could change the expected
    // ratings.
    const struct {
        float slope;
        int rating;
    } cases[] = {{1.07f, 2}, {0.93f, 2}, {0.91f, 1}, {1.09f, 1}, {0.89f, 0}, {1.0f, 3},  {1.06f, 3},
                 {0.94f, 2}, {1.08f, 1}, {0.9f, 0},  {1.1f, 0},  {std::nanf(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(rateLyrSlopeAdjust(c.slope), c.rating) << c.slope;
}
