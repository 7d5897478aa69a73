/*
 * Fixes the JSON text form of measurement log session data and record data, in both directions.
 * Golden strings are compared character by character, so a change of key order, key spelling or
 * number format fails here. The readers fill a message owned by the caller and report through a
 * bool whether the text was accepted.
 */
#include "helpers/MeasurementLogJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane::vex;
namespace pb = proto::korvane::ds::measurementlog;

TEST(MeasurementLogJson, SessionDataAtDefaultsPrintsEveryKey)
{
    // A message with nothing set still prints its keys: empty texts, zeros and an empty list
    // instead of leaving members out.
    EXPECT_EQ(measurementLogSessionDataToJson(pb::MeasurementLogSessionData()),
              "{\"startedAtTs\":\"\",\"finishedAtTs\":\"\",\"username\":\"\",\"sensors\":[],"
              "\"measureIntervalSeconds\":0,\"totalTimeMinutes\":0,\"methodVersion\":\"\",\"measuringSpeed\":\"\","
              "\"plannedSamples\":0}");
}

TEST(MeasurementLogJson, GoldenSessionDataBothWays)
{
    const std::string golden =
        "{\"startedAtTs\":\"2024-07-01T14:05:09\",\"finishedAtTs\":\"\",\"username\":\"ann\","
        "\"sensors\":[{\"channel\":\"CHANNEL_1_VEX\",\"sensorType\":\"pH\",\"serialNumber\":\"S1\","
        "\"parameterType\":\"pH\",\"unit\":\"pH\",\"measurementMode\":\"pH\",\"measuredValueNumber\":1}],"
        "\"measureIntervalSeconds\":2,\"totalTimeMinutes\":0.5,\"methodVersion\":\"3\","
        "\"measuringSpeed\":\"autoRead\",\"plannedSamples\":15}";
    pb::MeasurementLogSessionData data;
    ASSERT_TRUE(measurementLogSessionDataFromJson(golden, data));
    EXPECT_EQ(data.measuringspeed(), "autoRead");
    EXPECT_EQ(data.sensors(0).measuredvaluenumber(), 1);
    EXPECT_EQ(data.totaltimeminutes(), 0.5);
    EXPECT_EQ(data.plannedsamples(), 15);
    // Writing the parsed message again has to give the same text, so neither direction may drop or
    // reorder a member.
    EXPECT_EQ(measurementLogSessionDataToJson(data), golden);
}

TEST(MeasurementLogJson, ReadingAcceptsMissingKeysButNotUndeclaredOnes)
{
    pb::MeasurementLogSessionData data;
    // One message serves all four reads, so their order matters: the first leaves "ann" in it, and
    // the refused second read must not leave that old name behind.
    EXPECT_TRUE(measurementLogSessionDataFromJson("{\"username\":\"ann\"}", data));
    EXPECT_EQ(data.username(), "ann");
    // Keys are matched with their case, so "userName" counts as an undeclared key.
    EXPECT_FALSE(measurementLogSessionDataFromJson("{\"userName\":\"ann\"}", data));
    EXPECT_TRUE(data.username().empty());
    EXPECT_FALSE(measurementLogSessionDataFromJson("{\"username\":5}", data));
    EXPECT_FALSE(measurementLogSessionDataFromJson("{", data));
}

TEST(MeasurementLogJson, RecordDataWithNotANumber)
{
    pb::MeasurementLogRecordData data;
    auto& value = *data.add_values();
    value.set_channel("CHANNEL_1_VEX");
    value.set_value(std::numeric_limits<double>::quiet_NaN());
    value.set_temperature(25);
    value.set_measuredatts("2024-07-01T14:05:09");
    value.set_measuredvaluenumber(1);
    const auto json = measurementLogRecordDataToJson(data);
    EXPECT_EQ(json, "{\"values\":[{\"channel\":\"CHANNEL_1_VEX\",\"value\":\"NaN\",\"temperature\":25,"
                    "\"errorCode\":0,\"measuredAtTs\":\"2024-07-01T14:05:09\",\"measuredValueNumber\":1}],"
                    "\"takenAtTs\":\"\"}");
    pb::MeasurementLogRecordData back;
    ASSERT_TRUE(measurementLogRecordDataFromJson(*json, back));
    // NaN is unequal to itself, so an equality check would fail even after a correct round trip.
    EXPECT_TRUE(std::isnan(back.values(0).value()));
    EXPECT_EQ(back.values(0).temperature(), 25.0);
}
