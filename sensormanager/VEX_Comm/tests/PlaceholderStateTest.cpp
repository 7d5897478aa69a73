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

// A state whose identity and reply reports a test sets directly.
class ProbedState : public VEX_SENSOR_STATE {
public:
    explicit ProbedState(uint16_t code = 0) : VEX_SENSOR_STATE(0, 0, 0, 7) { deviceCode = code; }
    using VEX_SENSOR_STATE::hasReadableCap;
    using VEX_SENSOR_STATE::reportInvalidReply;
};

TEST(SensorStateData, BodProbeAndReadableCapByDeviceCode) {
    const struct { uint16_t code; bool bodProbe, readableCap; } cases[] = {
        {0x7781, true, true}, {0x7783, true, true}, {0x27F1, true, true}, {0x2781, true, false},
        {0x7782, false, false}, {0x7001, false, false}, {0x27F3, false, false}};
    for (const auto& c : cases) {
        const ProbedState state(c.code);
        EXPECT_EQ(state.isBodProbe(), c.bodProbe) << std::hex << c.code;
        EXPECT_EQ(state.hasReadableCap(), c.readableCap) << std::hex << c.code;
    }
}

TEST(SensorStateData, ThreeCountedInvalidRepliesEndTheStateAndAdapterBusyIsNeverCounted) {
    ProbedState state;
    state.reportInvalidReply("?\r\n", "getConnectedSensor", true);
    state.reportInvalidReply("execution failed", "getConnectedSensor", true);
    state.reportInvalidReply("?\r\n", "getMeasurementValues", false);
    state.reportInvalidReply("?-57\r\n", "getConnectedSensor", true);
    EXPECT_TRUE(state.running()) << "two counted, one not counted, one busy";
    EXPECT_TRUE(state.adapterBusySeen());
    EXPECT_EQ(state.invalidReplies(), 2);
    state.reportInvalidReply("?\r\n", "getConnectedSensor", true);
    EXPECT_FALSE(state.running());
    EXPECT_EQ(state.invalidReplies(), 3);
}

TEST(SensorStateData, FreshStateHasNoReadingsAndNoSettings) {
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
