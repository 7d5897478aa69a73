// The state's copy of a sensor's calibration history holds what the sensor holds: its newest ten.
#include "SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sensorstatetest;

TEST(SensorState, CalibrationWritesKeepTheHistoryToTheSensorsTen) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "cond", "serial": "C7", "historyRecords": 10}}})");
    ASSERT_TRUE(adapters.started);
    const auto cond = adapters.await("3001-C7");
    ASSERT_TRUE(cond);
    ASSERT_TRUE(waitUntil([&] { return cond->historyComplete(); }, 5s));
    uint8_t record[48];
    for (uint8_t written = 1; written <= 12; ++written) {
        std::memset(record, 0, sizeof record);
        record[0] = written;
        ASSERT_NE(cond->condWriteCalibration(record), CalibrationWriteResult::Refused) << int(written);
    }
    CalibrationEntry entry{};
    for (uint16_t index = 0; index < 10; ++index) {
        ASSERT_EQ(cond->getCalibrationEntry(entry, index), index + 1);
        EXPECT_EQ(entry[0], 12 - index) << "newest first";
    }
    EXPECT_EQ(cond->getCalibrationEntry(entry, 10), 0) << "no eleventh entry";
}
