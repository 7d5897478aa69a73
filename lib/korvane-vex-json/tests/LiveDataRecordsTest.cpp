#include "RecordText.h"

#include "dto/SensorManagerRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane::tessaro::vex::dto;
using korvane::testing::readRecord;
using korvane::util::json::JsonUtil;

namespace {

const char* kLiveData = R"({"webServer":"x","MeasureInfo":{"connectionType":"VEX","slot":"A",
  "sensor":{"type":"pH","eType":1,"uniqueId":"1105-PH1","model":"PH-SIM","serialNo":"PH1","swVersion":"1"},
  "autoReadRequested":true,"measurementInterval":1000,"measurementIntervalMin":500,"measuredAtMs":987654321012,
  "answeredAtMs":987654321345},
  "settings":{"isOnDefault":false,"sensorName":"Probe","measurementMode":"pH"},
  "parameters":[{"name":"pH","modes":[{"name":"pH","units":["pH","mV"],"values":[7.01,-0.5]}]}, 5]})";

}  // namespace

TEST(LiveDataRecords, SensorListReadsItsIdentifiers) {
    struct Case {
        const char* body;
        bool ok;
        const char* error;
    } cases[] = {
        {R"({"sensors":[]})", true, ""},
        {R"({"sensors":"1105-PH1"})", false, "field 'sensors': expected array"},
        {R"({})", false, "field 'sensors': missing required field"},
    };
    for (const auto& c : cases) {
        const auto result = readRecord<SensorListDto>(c.body);
        EXPECT_EQ(result.ok, c.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    EXPECT_EQ(readRecord<SensorListDto>(R"({"sensors":["a","b"]})").record.sensors,
              (std::vector<std::string>{"a", "b"}));
}

TEST(LiveDataRecords, LiveDataReadsIdentitySettingsAndParallelModes) {
    const auto result = readRecord<LiveDataDto>(kLiveData);
    ASSERT_TRUE(result.ok) << result.error;
    const auto& live = result.record;
    EXPECT_EQ(live.MeasureInfo.type, "pH");
    EXPECT_EQ(live.MeasureInfo.uniqueId, "1105-PH1");
    EXPECT_EQ(live.MeasureInfo.slot, "A");
    EXPECT_EQ(live.MeasureInfo.connectionType, "VEX");
    EXPECT_TRUE(live.autoReadRequested);
    EXPECT_EQ(live.measurementInterval, 1000);
    EXPECT_EQ(live.measurementIntervalMin, 500);
    EXPECT_EQ(live.measuredAtMs, 987654321012);
    EXPECT_EQ(live.answeredAtMs, 987654321345);
    EXPECT_FALSE(live.isOnDefault);
    EXPECT_EQ(live.sensorName, "Probe");
    ASSERT_EQ(live.parameters.size(), 1u);
    ASSERT_EQ(live.parameters[0].modes.size(), 2u);
    EXPECT_EQ(live.parameters[0].modes[1].unit, "mV");
    EXPECT_EQ(live.parameters[0].modes[1].value, -0.5);
    EXPECT_EQ(JsonUtil::toJsonString(live),
              R"({"MeasureInfo":{"connectionType":"VEX","slot":"A","sensor":{"type":"pH","uniqueId":"1105-PH1",)"
              R"("model":"PH-SIM","serialNo":"PH1"}},"parameters":[{"name":"pH","modes":[{"name":"pH","unit":"pH",)"
              R"("value":7.01},{"name":"pH","unit":"mV","value":-0.5}]}]})");
    // The written form reads back as a parameter without modes.
    const auto again = readRecord<LiveDataDto>(JsonUtil::toJsonString(live));
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.record.parameters[0].modes.empty());
}

TEST(LiveDataRecords, LiveDataProblems) {
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {R"({"settings":{"sensorName":"n"},"parameters":[]})", "field 'MeasureInfo': missing or not an object"},
        {R"({"MeasureInfo":{},"parameters":[]})", "field 'sensor': missing or not an object"},
        {R"({"MeasureInfo":{"sensor":{}},"parameters":[]})", "field 'type': missing required field"},
        {R"({"MeasureInfo":{"sensor":{"type":"pH"}},"parameters":[{"name":"pH"}]})",
         "field 'modes': missing or not an array"},
        {R"({"MeasureInfo":{"sensor":{"type":"pH"}}})", "field 'parameters': missing or not an array"},
    };
    for (const auto& c : cases) {
        const auto result = readRecord<LiveDataDto>(c.body);
        EXPECT_FALSE(result.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    EXPECT_EQ(readRecord<LiveDataDto>(cases[0].body).record.sensorName, "n");
    EXPECT_EQ(readRecord<LiveDataDto>(cases[3].body).record.parameters.size(), 1u);
}

TEST(LiveDataRecords, SilentMembersAndMalformedModes) {
    const auto result = readRecord<LiveDataDto>(
        R"({"MeasureInfo":{"sensor":{"type":"pH"},"autoReadRequested":"true","measurementInterval":1000.5,
                           "measuredAtMs":"12","answeredAtMs":13.5},
            "parameters":[{"name":"p","modes":[{"name":"m","units":["a","b","c"],"values":[1,2]},
              {"name":"n","units":["x"]},{"units":[5],"values":["v"]},7]}]})");
    ASSERT_TRUE(result.ok) << result.error;
    const auto& live = result.record;
    EXPECT_FALSE(live.autoReadRequested);
    EXPECT_EQ(live.measurementInterval, -1);
    EXPECT_EQ(live.measuredAtMs, 0);
    EXPECT_EQ(live.answeredAtMs, 0);
    EXPECT_TRUE(live.isOnDefault);
    EXPECT_EQ(live.sensorName, "");
    const auto& modes = live.parameters[0].modes;
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[1].unit, "b");
    EXPECT_EQ(modes[1].value, 2.0);
    EXPECT_EQ(modes[2].name, "");
    EXPECT_EQ(modes[2].unit, "");
    EXPECT_TRUE(std::isnan(modes[2].value));  // a text is no value
}

// A value that is no number is held as NaN, never as a number the sensor did not measure.
TEST(LiveDataRecords, ValuesThatAreNoNumberAreNaN) {
    const auto result = readRecord<LiveDataDto>(
        R"({"MeasureInfo":{"sensor":{"type":"pH"}},"parameters":[{"name":"pH","modes":[{"name":"m",
            "units":["a","b","c","d","e","f","g","h"],"values":[null,"NaN",1e99,-1e99,1e300,{},6.5,-0.0]}]}]})");
    ASSERT_TRUE(result.ok) << result.error;
    const auto& modes = result.record.parameters[0].modes;
    ASSERT_EQ(modes.size(), 8u);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(std::isnan(modes[k].value)) << modes[k].unit;
    EXPECT_EQ(modes[6].value, 6.5);
    EXPECT_EQ(modes[7].value, 0.0);
    // Written back as null, not as a number.
    EXPECT_NE(JsonUtil::toJsonString(result.record).find(R"("unit":"a","value":null)"), std::string::npos);
}

TEST(SensorManagerRecords, CalibrationListAirPressureAndDefaults) {
    struct Case {
        std::string body;
        bool ok;
        std::string error;
    } lists[] = {
        {R"({"payload":["c1","c2"]})", true, ""},
        {R"({"payload":["c1","c2",3]})", false, "field 'payload': array element 2 expected string"},
    };
    for (const auto& c : lists) {
        const auto result = readRecord<CalibrationListDto>(c.body);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.error, c.error);
    }
    Case pressures[] = {
        {R"({"payloadType":"airpressure","payload":{"airpressureInMilliBar":1013,"airpressureOrigin":"sensor"}})",
         true, ""},
        {R"({"payloadType":"airpressure","payload":"x"})", false, "field 'payload': missing or not an object"},
        {R"({"payload":{"airpressureInMilliBar":1013}})", false, "field 'airpressureOrigin': missing required field"},
    };
    for (const auto& c : pressures) {
        const auto result = readRecord<AirPressureDto>(c.body);
        EXPECT_EQ(result.ok, c.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    EXPECT_EQ(readRecord<AirPressureDto>(pressures[1].body).record.payloadType, "airpressure");
    AirPressureDto pressure;
    EXPECT_EQ(JsonUtil::toJsonString(pressure),
              R"({"webServer":"","payloadType":"","payloadVersion":"","payload":{"airpressureInMilliBar":0.0,)"
              R"("airpressureOrigin":""}})");

    const auto defaults = readRecord<CalculationDefaultValuesDto>(R"({"payloadType":"other","payload":{"temperatureInCelsius":20}})");
    EXPECT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.record.temperatureInCelsius, 20.0);
    CalculationDefaultValuesDto toSend;
    toSend.temperatureInCelsius = 25;
    EXPECT_EQ(JsonUtil::toJsonString(toSend),
              R"({"payloadType":"calculation/defaultValues","payloadVersion":"0.0.1","payload":{"temperatureInCelsius":25.0}})");
}

TEST(SensorManagerRecords, NestedIdentityRecords) {
    EXPECT_TRUE(readRecord<CalibDeviceDto>("{}").ok);
    EXPECT_TRUE(readRecord<SensorSettingInfoDto>("{}").ok);
    const auto bad = readRecord<SensorSettingInfoDto>(R"({"eType":2.5})");
    EXPECT_EQ(bad.error, "field 'eType': expected integer");
    CalibDeviceDto device;
    device.type = "T";
    device.serial_no = "S";
    EXPECT_EQ(JsonUtil::toJsonString(device), R"({"type":"T","serial_no":"S"})");
}
