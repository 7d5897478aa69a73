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

TEST(CalibrationMathTest, ConductivityValueAndSecondValue) {
    constexpr uint8_t kNonLinear = 1, kLinear = 2, kNone = 4;
    const auto make = [](float microSiemens, float t, float k, float tref, uint8_t comp, uint8_t out) {
        ConductivityComputation c;
        c.conductance = microSiemens / 1e6f;
        c.temperature = t;
        c.cellConstant = k;
        c.referenceTemperature = tref;
        c.linearCoefficient = 1.995f;
        c.compensation = comp;
        c.output = out;
        c.factor = 7;  // always rewritten
        return c;
    };
    const struct Case {
        const char* what;
        ConductivityComputation in;
        float value, second, factor;
        float tolerance;
    } cases[] = {
        // e = conductance x cell constant x 1000 in mS/cm; the second value is e / compensated.
        {"linear at the reference", make(2826, 25, 0.5f, 25, kLinear, 1), 1.413f, 1.0f, 1.0f, 1e-5f},
        {"linear at 30", make(3107.9f, 30, 0.5f, 25, kLinear, 1), 1.412993f, 1.553950f / 1.412993f,
         1.553950f / 1.412993f, 1e-5f},
        {"non-linear at 20", make(1413, 20, 1, 25, kNonLinear, 1), 1.576606f, 1.413f / 1.576606f,
         1.413f / 1.576606f, 1e-5f},
        {"linear divisor not positive", make(1413, -80, 1, 25, kLinear, 1), 0, 1, 1, 0},
        {"no compensation", make(1413, 30, 1, 25, kNone, 1), 1.413f, 1.413e-3f, 1, 1e-6f},
        {"compensation 0 is none", make(1413, 30, 2, 25, 0, 1), 2.826f, 2.826e-3f, 1, 1e-6f},
        {"negative without compensation", make(-1413, 30, 1, 25, kNone, 1), 0, -1.413e-3f, 1, 1e-6f},
        {"salinity of the reference solution", make(47893, 20, 1, 25, kNone, 2), 35.0f, 1, 1, 1e-3f},
        {"negative salinity", make(0, 20, 1, 25, kLinear, 2), 0, 1, 1, 0},
        {"basis of TDS at 25", make(1413, 25, 1, 20, kLinear, 3), 1413.0f, 1, 1, 1e-2f},
        {"raw conductance", make(1413, 30, 2, 25, kLinear, 0), 1413e-6f, 2.826e-3f, 1, 1e-9f},
        {"unknown output", make(1413, 30, 2, 25, kNonLinear, 9), 1413e-6f, 2.826e-3f, 1, 1e-9f},
    };
    for (const Case& c : cases) {
        ConductivityComputation in = c.in;
        const auto [value, second] = computeConductivityValue(in);
        EXPECT_NEAR(value, c.value, c.tolerance) << c.what;
        EXPECT_NEAR(second, c.second, 1e-5f) << c.what;
        EXPECT_NEAR(in.factor, c.factor, 1e-5f) << c.what;
    }

    // Away from 25 °C the basis of TDS is g x 1000 with the factor e / g.
    ConductivityComputation warm = make(1413, 30, 1, 20, kLinear, 3);
    const auto [tds, ratio] = computeConductivityValue(warm);
    EXPECT_LT(tds, 1413.0f);
    EXPECT_NEAR(ratio, 1.413f / (tds / 1000.0f), 1e-5f);
    EXPECT_EQ(warm.factor, ratio);
    // A negative basis of TDS is 0, the factor still kept.
    ConductivityComputation negative = make(-1413, 30, 1, 20, kLinear, 3);
    const auto [none, kept] = computeConductivityValue(negative);
    EXPECT_EQ(none, 0.0f);
    EXPECT_GT(kept, 0.0f);
}
