/*
 * Checks the conductivity functions against worked calibration examples, closed formulas and table
 * entries, and the polynomial helpers alongside them. Most compensation cases go through the input
 * helper, which builds the record that compute reads and into which it writes the ratio. Exact
 * comparisons stand where a result must be reproduced bit for bit; tolerances cover float rounding
 * elsewhere. One test runs the non-linear compensation on several threads and compares it with
 * results computed beforehand on one.
 */
#include "calculation/ConductivityCalculation.h"
#include "calculation/Polynomials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace korvane::calculation;

namespace {

// Takes the conductance in µS and stores it in S. The ratio starts at 0, so a ratio a test expects
// afterwards must have been written by compute.
CondCompensationInput input(float microSiemens, float t, float k, uint8_t kind, uint8_t mode, float tref = 25.0f,
                            float alpha = 1.995f) {
    return CondCompensationInput{microSiemens / 1e6f, t, k, tref, alpha, kind, mode, 0.0f};
}

}  // namespace

TEST(ConductivityCalculation, PureWaterIsExactAtTwentyAndTwentyFive) {
    // Exact equality is intended: at 25 and 20 °C the tabulated value itself must come back, while
    // the neighbouring 24.9 °C gets a tolerance.
    EXPECT_EQ(calcPureWaterConductivity(25.0f), 5.4554e-5f);
    EXPECT_EQ(calcPureWaterConductivity(20.0f), 4.1427e-5f);
    EXPECT_NEAR(calcPureWaterConductivity(24.9f), 5.43e-5f, 0.02e-5f);
}

TEST(ConductivityCalculation, LinearCompensationSolvesTheCalibrationExamples) {
    // 2826 µS at 25 °C and 3107.9 µS at 30 °C with K = 0.5 both give 1413 µS/cm.
    auto at25 = input(2826.0f, 25.0f, 0.5f, kCompensationLinear, kModeConductivity);
    // 2826 µS × 0.5 1/cm = 1413 µS/cm; compute returns mS/cm, hence the factor 1000.
    EXPECT_NEAR(at25.compute() * 1000.0f, 1413.0f, 0.01f);
    auto at30 = input(3107.9f, 30.0f, 0.5f, kCompensationLinear, kModeConductivity);
    // 3107.9 × 0.5 = 1553.95 µS/cm, divided by 1 + 5 × 1.995 / 100 = 1.09975, is 1413 again; that
    // divisor is also the expected ratio.
    EXPECT_NEAR(at30.compute() * 1000.0f, 1413.0f, 0.05f);
    EXPECT_NEAR(at30.compensationRatio, 1.09975f, 1e-4f);
    // At the reference temperature the raw value must come back unchanged, without rounding.
    EXPECT_EQ(compensateLinear(1, 2.5f, 25.0f, 1.995f, 25.0f), 2.5f);
}

TEST(ConductivityCalculation, ComputeEdges) {
    // The linear factor would be 1 + (-100 - 25) × 1 / 100 = -0.25. The expected answer to such a
    // factor is a value of 0 with ratio 1, not a negative conductivity.
    auto cold = input(1000.0f, -100.0f, 1.0f, kCompensationLinear, kModeConductivity, 25.0f, 1.0f);
    EXPECT_EQ(cold.compute(), 0.0f);
    EXPECT_EQ(cold.compensationRatio, 1.0f);
    auto none = input(1000.0f, 30.0f, 1.0f, kCompensationLinear, 0);
    // Mode 0 hands back the conductance in S, 0.001, with no conversion to mS/cm.
    EXPECT_FLOAT_EQ(none.compute(), 1000.0f / 1e6f);
    auto raw = input(1000.0f, 30.0f, 2.0f, 0, kModeConductivity);
    // No compensation kind, so only the cell constant and the unit act: 1000 µS × 2 = 2 mS/cm,
    // although the sample is at 30 °C.
    EXPECT_FLOAT_EQ(raw.compute(), 2.0f);
    auto tds = input(1000.0f, 25.0f, 1.0f, 0, kModeNonLinear25MicroSiemens);
    // Mode 3 answers in µS/cm, so the value needs no factor here.
    EXPECT_NEAR(tds.compute(), 1000.0f, 0.01f);
}

TEST(ConductivityCalculation, SalinityIs35AtTheReferenceSolution) {
    EXPECT_NEAR(calcSalinity(47.893f, 20.0f), 35.0f, 1e-4f);
    auto sal = input(47893.0f, 20.0f, 1.0f, 0, kModeSalinity);
    EXPECT_NEAR(sal.compute(), 35.0f, 1e-3f);
    EXPECT_EQ(input(0.0f, 20.0f, 1.0f, 0, kModeSalinity).compute(), 0.0f);  // negative salinity counts as 0
}

TEST(ConductivityCalculation, NonLinearMatchesTheClosedForm) {
    const auto closedForm = [](float raw, float t, float tref) {
        const auto p = [](double y) { return 1 + 0.02112 * y + 7.335e-5 * y * y; };
        // Takes off the pure water part at the sample temperature, then divides by the ratio of
        // the quadratic at the sample temperature to that at the reference, both taken relative to
        // 25 °C.
        return (raw - calcPureWaterConductivity(t)) / (p(t - 25.0) / p(tref - 25.0));
    };
    for (float tref : {20.0f, 25.0f, 18.0f})
        for (float t : {5.0f, 20.0f, 37.5f})
            EXPECT_NEAR(calcNonLinearCompensation(1.413f, t, tref), closedForm(1.413f, t, tref), 2e-6) << t << " " << tref;
    // Preparing for 20 then 25 gives what 25 gives directly.
    const float direct = calcNonLinearCompensation(1.413f, 30.0f, 25.0f);
    // The result is dropped on purpose: the call only puts another reference temperature in
    // between, which must not affect the next one.
    calcNonLinearCompensation(1.413f, 30.0f, 20.0f);
    EXPECT_EQ(calcNonLinearCompensation(1.413f, 30.0f, 25.0f), direct);
}

TEST(ConductivityCalculation, NonLinearFromEightThreadsGivesTheSingleThreadResults) {
    constexpr int kThreads = 8;
    const auto sweep = [](float tref) {
        std::vector<float> out;
        // Raw values run from 1.0 to 2.999 and temperatures from 5 to 44.98 °C.
        for (int i = 0; i < 2000; ++i) out.push_back(compensateNonLinear(1.0f + i * 0.001f, 5.0f + i * 0.02f, tref));
        return out;
    };
    // actual has its full size before the threads start, so each thread assigns its own element
    // and the outer vector never reallocates under them.
    std::vector<std::vector<float>> expected, actual(kThreads);
    for (int i = 0; i < kThreads; ++i) expected.push_back(sweep(18.0f + i));
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it while the threads run.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Repeating the sweep makes it likelier that threads with different reference
            // temperatures overlap.
            for (int round = 0; round < 20; ++round) actual[i] = sweep(18.0f + i);
        });
    // The joins must come before the comparison, which reads what the threads wrote.
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
}

TEST(ConductivityCalculation, RangeTables) {
    struct Case {
        UnitRange (*select)(double);
        double value;
        double min, divisor;
        int decimals;
        const char* unit;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The cases cover inner entries, the open-ended top entry (1e9 lands in the one from 200000)
    // and values without an entry: negative, NaN and infinity expect zeros and an empty unit.
    const Case cases[] = {{selectConductivityRange, 1413, 200, 1, 0, "µS/cm"},
                          {selectConductivityRange, 12880, 2000, 1000, 2, "mS/cm"},
                          {selectConductivityRange, 199.99, 0, 1, 1, "µS/cm"},
                          {selectConductivityRange, 1e9, 200000, 1000, 0, "mS/cm"},
                          {selectConductivityRange, -1, 0, 0, 0, ""},
                          {selectConductivityRange, std::nan(""), 0, 0, 0, ""},
                          {selectConductivityRange, inf, 0, 0, 0, ""},
                          {selectResistivityRange, 19.99, 0, 1, 2, "Ω·cm"},
                          {selectResistivityRange, 2.5e6, 2000000, 1000000, 2, "MΩ·cm"},
                          {selectConcentrationRange, 1999, 0, 1, 0, "mg/l"},
                          {selectConcentrationRange, 25000, 20000, 1000, 1, "g/l"}};
    for (const Case& c : cases) {
        const UnitRange r = c.select(c.value);
        EXPECT_EQ(r.min, c.min) << c.value;
        EXPECT_EQ(r.divisor, c.divisor) << c.value;
        EXPECT_EQ(r.decimals, c.decimals) << c.value;
        EXPECT_EQ(r.unit, c.unit) << c.value;
    }
    const UnitRange r = selectConductivityRange(12880);
    // Divisor and decimals work together: 12880 / 1000 to 2 decimals is 12.88.
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(r.decimals, 12880 / r.divisor), 12.88);
}

TEST(ConductivityCalculation, RoundingAndCellConstantWindows) {
    // 0.25 and -2.5 are exact in binary, so these are true ties and show the rounding away from
    // zero.
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(1, 0.25), 0.3);
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(0, -2.5), -3.0);
    EXPECT_DOUBLE_EQ(roundToDecimalPlaces(3, 0.5004), 0.5);
    // 0.5 is exact as a float, so this shows that the upper bound is inclusive.
    EXPECT_TRUE(checkCellConstantRangeHigh(0.5f));
    EXPECT_FALSE(checkCellConstantRangeHigh(0.5001f));
    EXPECT_FALSE(checkCellConstantRangeHigh(0.45f));  // the float lies just below 0.45
    EXPECT_TRUE(checkCellConstantRangeHigh(0.4501f));
    // Widened, the float 0.09 lies just above 0.09 and the float 0.11 just below 0.11, so both
    // fall inside the window.
    EXPECT_TRUE(checkCellConstantRangeLow(0.09f));
    EXPECT_TRUE(checkCellConstantRangeLow(0.11f));
    EXPECT_FALSE(checkCellConstantRangeLow(0.112f));
}

TEST(Polynomials, ShiftNormaliseEvaluate) {
    float c[] = {1.0f, 2.0f, 3.0f};  // 1 + 2x + 3x²
    EXPECT_FLOAT_EQ(polyEvaluate(c, 2, 2.0f), 17.0f);
    EXPECT_EQ(polyShift(c, 2, 1.0f), 0);  // p(y + 1) = 6 + 8y + 3y²
    EXPECT_FLOAT_EQ(c[0], 6.0f);
    EXPECT_FLOAT_EQ(c[1], 8.0f);
    EXPECT_FLOAT_EQ(c[2], 3.0f);
    EXPECT_FLOAT_EQ(polyNormalise(c, 2), 6.0f);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 8.0f / 6.0f);
    float zero[] = {0.0f, 2.0f};
    // A leading 0 cannot be divided by: 0 is returned and the other coefficient must stay 2.
    EXPECT_EQ(polyNormalise(zero, 1), 0.0f);
    EXPECT_EQ(zero[1], 2.0f);
}

TEST(ConductivityCalculation, StandardAtTemperatureFollowsTheWidenedCoefficient) {
    EXPECT_DOUBLE_EQ(standardConductivityAtTemperature(1413.0, 25.0), 1413.0);
    // The long constant is the float 1.995 widened to double; a double 1.995 would miss this
    // comparison.
    EXPECT_DOUBLE_EQ(standardConductivityAtTemperature(1413.0, 20.0),
                     1413.0 * (1.0 - 5.0 * 1.9950000047683716 / 100.0));
    // 1413 × (1 + 5 × 0.01995) = 1553.947, and at 0 °C 1413 × (1 - 25 × 0.01995) = 708.266.
    EXPECT_NEAR(standardConductivityAtTemperature(1413.0, 30.0), 1553.9468, 1e-3);
    EXPECT_NEAR(standardConductivityAtTemperature(1413.0, 0.0), 708.2662, 1e-3);
}
