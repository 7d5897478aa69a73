/*
 * Checks the measurement formulas against fixed numbers: pH, reference potentials, oxygen,
 * BOD-probe current and conductivity. Most tests walk a table of inputs and expected results, and
 * they also pin down what happens to outputs when an input is refused. No sensor objects or stored
 * documents are involved.
 */
#include "sensors/SensorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the pH table; the expected pH is compared only when the calibration is accepted.
struct PhCase {
    float mV, celsius, slope, offset;
    bool accepted;
    double pH;
};

TEST(SensorMath, PhFromMillivolts) {
    // The expected value is 7 + (mV - offset) / slope, with the slope scaled by absolute
    // temperature over 298.15 K. For -100 mV at 10 °C the slope is -58 x 283.15 / 298.15 = -55.08,
    // and -105 / -55.08 = 1.906 gives 8.906.
    const PhCase cases[] = {
        {0.0f, 25.0f, -59.16f, 0.0f, true, 7.0},
        {-59.16f, 25.0f, -59.16f, 0.0f, true, 8.0},
        {-177.48f, 25.0f, -59.16f, 0.0f, true, 10.0},
        {-59.16f, 37.0f, -59.16f, 0.0f, true, 7.961309},  // Nernst slope grows with temperature
        {-100.0f, 10.0f, -58.0f, 5.0f, true, 8.906249},
        {0.0f, 25.0f, -62.0f, 45.0f, true, 7.0 + 45.0 / 62.0},  // window bounds included
        {0.0f, 25.0f, -65.0f, 0.0f, false, 0},
        {0.0f, 25.0f, -49.9f, 0.0f, false, 0},
        {0.0f, 25.0f, -59.16f, 45.5f, false, 0},
        {0.0f, 25.0f, -59.16f, -45.5f, false, 0},
    };
    for (const auto& c : cases) {
        PhSlopeOffset cal;
        cal.slope = c.slope;
        cal.offset = c.offset;
        // No row expects -1, so it shows whether a refused calibration left the output alone.
        float pH = -1.0f;
        EXPECT_EQ(CalculatePhFromMv(c.mV, c.celsius + 273.15f, cal, pH), c.accepted) << c.mV << " " << c.slope;
        if (c.accepted) EXPECT_NEAR(pH, c.pH, 1e-4) << c.mV << " mV at " << c.celsius;
        else EXPECT_EQ(pH, -1.0f) << "output untouched";
    }
    PhSlopeOffset def;
    // A value other than the default, so the check fails if setDefault leaves the slope as it is.
    def.slope = 1;
    def.setDefault();
    EXPECT_FLOAT_EQ(def.slope, -59.16f);
    EXPECT_FLOAT_EQ(def.offset, 0.0f);
}

TEST(SensorMath, ReferencePotentials) {
    // With 0 mV measured the result is the reference electrode's own potential. It depends on
    // temperature: kind 0 adds 207.343 mV at 25 °C but 224.2 mV at 0 °C.
    EXPECT_NEAR(CalculateReferencePotential(0, 0, 25), 207.343, 1e-3);
    EXPECT_NEAR(CalculateReferencePotential(1, 0, 25), 196.487, 1e-3);
    EXPECT_NEAR(CalculateReferencePotential(0, 100, 0), 324.2, 1e-3);
    EXPECT_NEAR(CalculateReferencePotential(1, -50, 0), 170.5, 1e-3);
}

TEST(SensorMath, OxygenConcentrationAndSaturation) {
    struct Case { double p, t, s, mgl; } conc[] = {
        {200, 20, 0, 8.763056}, {200, 20, 0.000005, 8.763056}, {200, 20, 35, 7.142652}, {150, 10, 0, 8.056505},
        {-5, 20, 0, 0.0},  // never negative
    };
    for (const auto& c : conc) EXPECT_NEAR(CalculateO2Concentration(c.p, c.t, c.s), c.mgl, 1e-5) << c.p << " " << c.s;

    // The vapour pressure is taken off the air pressure first: (1013.25 - 23.39) x 0.2095 is about
    // 207.4 mbar of oxygen, and 200 / 207.4 = 0.964.
    EXPECT_NEAR(CalculateO2Saturation(200, 20, kStandardAirPressure), 0.964435, 1e-5);
    EXPECT_NEAR(CalculateO2Saturation(180, 25, 950), 0.935615, 1e-5);
    EXPECT_EQ(CalculateO2Saturation(200, 20, 0), 0.0);  // no air pressure
    EXPECT_NEAR(WaterVaporPressure(20), 23.3916, 1e-3);
}

TEST(SensorMath, BodProbeCurrentCompensation) {
    float out = 0;
    ASSERT_TRUE(CompensateBodProbeCurrent(true, 100, 20, out));
    EXPECT_FLOAT_EQ(out, 100);
    // A negative current is clamped to 0 and still counts as success.
    ASSERT_TRUE(CompensateBodProbeCurrent(false, -3, 20, out));
    EXPECT_FLOAT_EQ(out, 0);
    ASSERT_TRUE(CompensateBodProbeCurrent(true, 100, 25, out));
    EXPECT_NEAR(out, 86.116066, 1e-4);
    ASSERT_TRUE(CompensateBodProbeCurrent(false, 100, 25, out));
    EXPECT_NEAR(out, 76.803789, 1e-4);
    out = 42;
    EXPECT_FALSE(CompensateBodProbeCurrent(false, 100, -200, out));  // polynomial negative
    EXPECT_EQ(out, 42);
}

// Takes microsiemens and stores siemens; the factor starts at 1 so that a written ratio can be
// told apart.
ConductivityRecord record(float microSiemens, float t, float k, float tref, float coef, uint8_t comp, uint8_t out) {
    return ConductivityRecord{microSiemens / 1e6f, t, k, tref, coef, comp, out, 1.0f};
}

TEST(SensorMath, Conductivity) {
    EXPECT_EQ(PureWaterConductivity(25), 5.4554e-5f);
    EXPECT_EQ(PureWaterConductivity(20), 4.1427e-5f);
    EXPECT_NEAR(PureWaterConductivity(24.9f), 5.4e-5f, 1e-6);

    // Row two: 3107.9 µS x 0.5 = 1554 µS/cm, divided by 1 + 0.01995 x 5 = 1.09975, gives about
    // 1.413 mS/cm. The TDS row asks for a 20 °C reference yet expects 1413, the value at 25 °C. At
    // -80 °C the linear divisor is 1 - 0.02 x 105 = -1.1, and the result is 0 instead of a
    // negative value.
    struct Case { ConductivityRecord r; double expected; double tolerance; } cases[] = {
        {record(2826, 25, 0.5, 25, 1.995, kCompensationLinear, kOutputConductivity), 1.413, 1e-5},
        {record(3107.9f, 30, 0.5, 25, 1.995, kCompensationLinear, kOutputConductivity), 1.412993, 1e-5},
        {record(1413, 20, 1, 25, 2, kCompensationNonLinear, kOutputConductivity), 1.576606, 1e-5},
        {record(1413, 25, 1, 20, 2, kCompensationNonLinear, kOutputConductivity), 1.266371, 1e-5},
        {record(1413, 30, 1, 25, 2, kCompensationNone, kOutputConductivity), 1.413, 1e-6},
        {record(47893, 20, 1, 25, 2, kCompensationNone, kOutputSalinity), 35.0, 1e-3},
        {record(50000, 25, 1, 25, 2, kCompensationNone, kOutputSalinity), 32.759886, 1e-3},
        {record(1413, 25, 1, 20, 2, kCompensationLinear, kOutputTds), 1413.0, 1e-2},
        {record(1413, 25, 1, 25, 2, kCompensationLinear, 0), 1413e-6, 1e-9},  // raw conductance
        {record(1413, -80, 1, 25, 2, kCompensationLinear, kOutputConductivity), 0.0, 0},  // divisor not positive
    };
    for (auto& c : cases) {
        // Works on a copy because the calculation writes the factor into its argument.
        auto r = c.r;
        EXPECT_NEAR(CalculateConductivity(r), c.expected, c.tolerance)
            << r.conductance << " S at " << r.temperature << " comp " << int(r.compensation) << " out " << int(r.output);
    }
    auto r = record(1413, 20, 1, 25, 2, kCompensationNonLinear, kOutputConductivity);
    const float c = CalculateConductivity(r);
    // The factor is the uncompensated conductivity over the compensated one, here 1.413 / 1.5766,
    // about 0.896.
    EXPECT_NEAR(r.factor, 1.413f / c, 1e-6) << "the compensation ratio is written back";
}

}  // namespace
