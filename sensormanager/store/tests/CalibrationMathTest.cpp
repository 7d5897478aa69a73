#include "constants/PredefinedPhBuffers.h"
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

// The temperature polynomials of the NIST/DIN buffers follow the backend's predefined
// catalogue, in the latest version of each table.
TEST(PhBufferLibraryTest, PolynomialsAgreeWithTheStandardBufferTables) {
    using namespace korvane::constants;
    const struct {
        int buffer;
        const BufferTable& table;
    } buffers[] = {
        {26, BUFFER_DIN_1_679_TABLE},          {27, BUFFER_DIN_4_006_VERSION2_TABLE},
        {28, BUFFER_DIN_6_865_VERSION2_TABLE}, {29, BUFFER_DIN_9_180_VERSION2_TABLE},
        {30, BUFFER_DIN_12_454_TABLE},
    };
    for (const auto& b : buffers) {
        ASSERT_GE(b.table.size(), 6u);
        for (const BufferPoint& point : b.table)
            EXPECT_NEAR(bufferValueAt(b.buffer, point.temperatureCelsius), point.ph, 0.003)
                << "buffer " << b.buffer << " at " << point.temperatureCelsius;
        EXPECT_FLOAT_EQ(bufferNominalValue(b.buffer),
                        static_cast<float>(b.table[BUFFER_REFERENCE_POINT_INDEX].ph));
    }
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
    EXPECT_NEAR(ramp.fittedValue(), 0.9, 1e-6);  // single precision
}
