#include "store/CalibrationMath.h"
#include "store/CalibrationNames.h"
#include "store/PhBufferLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sensorstore;

TEST(CalibrationNamesTest, NamesOfStatesAndErrors) {
    EXPECT_EQ(turbidityCalStateName(4), "CAL_ERROR");
    EXPECT_EQ(turbidityCalStateName(5), "UNKNOWN");
    EXPECT_EQ(turbidityCalErrorName(0), "");
    EXPECT_EQ(turbidityCalErrorName(2), "sensor timeout");
    EXPECT_EQ(turbidityCalErrorName(9), "unknown error");
    EXPECT_EQ(bodCalStateName(3), "AR_TIMEOUT");
    EXPECT_EQ(bodCalStateName(8), "UNKNOWN");
    EXPECT_EQ(bodCalErrorName(3), "sensor timeout");
    EXPECT_EQ(bodCalErrorName(5), "accept failed");
}

TEST(PhBufferLibraryTest, LookUps) {
    EXPECT_EQ(findBufferSetIndex("NIST/DIN"), 0);
    EXPECT_EQ(findBufferSetIndex("nist/din"), -1);
    EXPECT_EQ(findBufferSetIndex(nullptr), -1);
    EXPECT_EQ(findBufferSetIndex("KEL"), 24);
    EXPECT_EQ(bufferSetName(22), "HMK-Kit");
    EXPECT_EQ(bufferSetName(25), "n/a");
    EXPECT_EQ(findBufferInSet(0, 4.0063f), 27);
    EXPECT_EQ(findBufferInSet(0, 4.0066f), -1);
    EXPECT_EQ(findBufferInSet(2, 7.0f), 14);
    for (int set : {1, 6, 23}) EXPECT_EQ(findBufferInSet(set, 7.0f), 3) << set;
    EXPECT_EQ(findBufferInSet(25, 7.0f), -1);
    EXPECT_FLOAT_EQ(bufferNominalValue(29), 9.18f);
}

// The standard buffers of the backend's predefined catalogue. Its tables list the last four
// points under 35, 40, 45 and 50 °C; the temperature polynomials show that they belong at 40,
// 50, 60 and 70 °C (values as the later catalogue versions correct them).
TEST(PhBufferLibraryTest, PolynomialsAgreeWithTheStandardBufferTables) {
    const double temperatures[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70};
    struct Table {
        int buffer;
        int points;
        double values[10];
    } tables[] = {
        {26, 10, {1.668, 1.670, 1.672, 1.675, 1.679, 1.683, 1.694, 1.707, 1.723, 1.743}},
        {27, 10, {4.004, 4.000, 3.999, 4.001, 4.006, 4.012, 4.031, 4.057, 4.087, 4.126}},
        {28, 10, {6.951, 6.923, 6.900, 6.881, 6.865, 6.853, 6.838, 6.833, 6.836, 6.845}},
        {29, 10, {9.395, 9.332, 9.276, 9.225, 9.180, 9.139, 9.068, 9.011, 8.962, 8.921}},
        {30, 6, {13.207, 13.003, 12.810, 12.627, 12.454, 12.289}},
    };
    for (const Table& t : tables) {
        for (int i = 0; i < t.points; ++i)
            EXPECT_NEAR(bufferValueAt(t.buffer, temperatures[i]), t.values[i], 0.003)
                << "buffer " << t.buffer << " at " << temperatures[i];
    }
    // Read at the temperatures the tables print, the points would not fit.
    EXPECT_GT(std::fabs(bufferValueAt(26, 35) - 1.694), 0.005);
    EXPECT_GT(std::fabs(bufferValueAt(29, 45) - 8.962), 0.02);
}

TEST(CalibrationMathTest, OxygenAndBodProbeFormulas) {
    float sat = 0;
    for (float t : {5.0f, 20.0f, 35.0f}) {
        ASSERT_TRUE(CalcDOSatForKelBODAdjustment(&sat, 1013.25f, t));
        EXPECT_NEAR(sat, 100.0f, 1e-3f);
    }
    EXPECT_FALSE(CalcDOSatForKelBODAdjustment(&sat, waterVaporPressure(20.0f), 20.0f));
    EXPECT_FALSE(CalcDOSatForKelBODAdjustment(&sat, 0.0f, 20.0f));
    EXPECT_FALSE(CalcDOSatForKelBODAdjustment(&sat, NAN, 20.0f));
    EXPECT_FALSE(CalcDOSatForKelBODAdjustment(nullptr, 1000.0f, 20.0f));

    float current = -1;
    ASSERT_TRUE(normalizeCurrentTo20C(true, &current, 123.0f, 20.0f));
    EXPECT_FLOAT_EQ(current, 123.0f);
    ASSERT_TRUE(normalizeCurrentTo20C(false, &current, -5.0f, 20.0f));
    EXPECT_FLOAT_EQ(current, 0.0f);

    float pO2 = 0;
    ASSERT_TRUE(calcOxygenPartialPressure(1013.25f, 20.0f, pO2));
    float slope = 0;
    ASSERT_TRUE(calcBodProbeSlope(&slope, 22.28f * pO2 + 10.0f, 10.0f, 100.0f, 20.0f, 1013.25f));
    EXPECT_NEAR(slope, 22.28f, 1e-3f);
    float oxygen = 0;
    EXPECT_FALSE(bodOxygenFromCurrent(&oxygen, 100.0f, 0.0f, 0.0f));
    ASSERT_TRUE(bodOxygenFromCurrent(&oxygen, 100.0f, 2.0f, 10.0f));
    EXPECT_FLOAT_EQ(oxygen, 45.0f);
}

TEST(CalibrationMathTest, OrpAndPhElectrode) {
    EXPECT_NEAR(orpToStandardHydrogenElectrode(0, 0, 25).second, 207.3, 0.05);
    EXPECT_NEAR(orpToStandardHydrogenElectrode(1, 0, 25).second, 196.5, 0.05);
    EXPECT_NEAR(orpToStandardHydrogenElectrode(1, 10, 25).first, 206.5, 0.05);
    PhSlopeOffset electrode{1, 2};
    electrode.setDefault();
    EXPECT_FLOAT_EQ(electrode.slope, -59.16f);
    EXPECT_FLOAT_EQ(electrode.offset, 0.0f);
}

TEST(CalibrationMathTest, DriftDetectorNeedsAFullQuietWindow) {
    DriftDetector d;
    d.init(5, 0.04, 0.4);
    for (int i = 0; i < 4; ++i) d.add(10.0);
    EXPECT_FALSE(d.isStable());
    d.add(10.0);
    EXPECT_TRUE(d.isStable());
    EXPECT_DOUBLE_EQ(d.fittedValue(), 10.0);
    DriftDetector ramp;
    ramp.init(5, 0.04, 0.4);
    for (int i = 0; i < 10; ++i) ramp.add(i * 0.1);
    EXPECT_FALSE(ramp.isStable());
    EXPECT_NEAR(ramp.fittedValue(), 0.9, 1e-9);
}
