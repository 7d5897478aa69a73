#include "VEX_Comm/SensorState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PlaceholderState, AnswersFromFixedValuesWithoutASensor) {
    VEX_SENSOR_DUMMY_IMPL placeholder(1, 3, 2, 255);
    EXPECT_EQ(placeholder.getName(), "255-1-3-2");
    VEX_SENSOR_IDENTITY identity;
    placeholder.getIdentity(identity);
    EXPECT_EQ(identity.uniqueId(), "255-1-3-2");
    EXPECT_EQ(identity.deviceCode(), 0xF000);
    EXPECT_EQ(identity.swVersion(), "0.00");
    VEX_MEASUREMENT pair;
    placeholder.getMeasurement(pair);
    EXPECT_EQ(pair.value, 0.0f);
    EXPECT_EQ(pair.temperature, 25.0f);
    EXPECT_TRUE(placeholder.init(nullptr));  // no port is open: nothing is sent
    CalibrationEntry entry{};
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(placeholder.getCalibrationEntry(entry, i), 0);
    LyrSettingsRecord lyr;
    ASSERT_TRUE(placeholder.getLyrSettings(lyr));
    EXPECT_FLOAT_EQ(lyr.t90, 30.0f);
    TurbiditySettingsRecord turbidity;
    EXPECT_FALSE(placeholder.getTurbiditySettings(turbidity));
}

TEST(PlaceholderState, CalibrationEntryZeroByClass) {
    const struct { int sensorClass; std::size_t offset; } cases[] = {{1, 128}, {3, 24}, {7, 18}};
    for (const auto& c : cases) {
        VEX_SENSOR_DUMMY_IMPL placeholder(0, 1, 0, c.sensorClass);
        CalibrationEntry entry;
        entry.fill(0xEE);
        ASSERT_EQ(placeholder.getCalibrationEntry(entry, 0), 1) << c.sensorClass;
        EXPECT_EQ(entry[c.offset], 1);
        EXPECT_EQ(entry[0], 0);
        EXPECT_EQ(placeholder.getCalibrationEntry(entry, 1), 0);
    }
}

TEST(SensorStateData, FreshStateAndBodProbeCodes) {
    VEX_SENSOR_STATE state(0, 0, 0, 1);
    EXPECT_EQ(state.latestMeasurement().value, -1.0f);
    EXPECT_EQ(state.latestMeasurement().temperature, -1.0f);
    EXPECT_EQ(state.getName(), "");
    PhSettingsRecord ph;
    EXPECT_FALSE(state.getPhSettings(ph)) << "settings not read";
    LyrCapInfo cap;
    EXPECT_FALSE(state.getLyrCapInfo(cap));
    EXPECT_FALSE(state.setLyrSlope(1.0f));
}

}  // namespace
