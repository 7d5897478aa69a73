#include "RecordText.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

#include <gtest/gtest.h>

using namespace korvane::tessaro::vex::dto;
using korvane::testing::readRecord;
using korvane::util::json::JsonUtil;

TEST(CalibrationRecords, DetailsAreWrittenWithTheirOwnEnvelopeAndMembers) {
    struct Case {
        std::string written;
        const char* expected;
    } cases[] = {
        {JsonUtil::toJsonString(PhCalibrationDetailsDto{}),
         R"({"payloadType":"phCalibration","payload":{"completedAt":"","userName":"","device":{"type":"",)"
         R"("serial_no":""},"bDefault":false,"bValid":true,"bHmkCal":false,"nQuality":0,"dSlope":0.0,)"
         R"("dOffset":0.0,"buffersetName":"","measurements":[]}})"},
        {JsonUtil::toJsonString(LyrCalibrationDetailsDto{}),
         R"({"payloadType":"lyrCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"","userName":"",)"
         R"("device":{"type":"","serial_no":""},"bDefault":false,"bValid":true,"nQuality":0.0,)"
         R"("dSlopeAdjust":0.0,"capSerial":"","capName":"","measurements":[]}})"},
        {JsonUtil::toJsonString(CondCalibrationDetailsDto{}),
         R"({"payloadType":"condCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"","userName":"",)"
         R"("device":{"type":"","serial_no":""},"bDefault":false,"bValid":true,"cellConstant":0.0,"measurements":[]}})"},
        {JsonUtil::toJsonString(TurbCalibPointDto{}),
         R"({"payloadType":"turbidityCalibration/doCalPoint","payloadVersion":"0.0.1","payload":{"calPoint":0,"standardInNTU":0.0}})"},
        {JsonUtil::toJsonString(BodCalibPointDto{}),
         R"({"payloadType":"kelRalvik/calibration/doCalPoint","payloadVersion":"0.0.1","payload":{"calPoint":0,"standardValue":0.0}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);

    BodCalibrationDetailsDto bod;
    bod.calId = "c";
    bod.comment = "x";
    bod.bDefault = true;
    EXPECT_EQ(JsonUtil::toJsonString(bod),
              R"({"payloadType":"kelRalvik/calibration","payloadVersion":"0.0.1","payload":{"completedAt":"",)"
              R"("userName":"","bDefault":true}})");
    TurbCalibrationDetailsDto turb;
    turb.calPoints.resize(2);
    EXPECT_EQ(JsonUtil::toJsonString(turb),
              R"({"payloadType":"turbidityCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"",)"
              R"("userName":"","bDefault":false}})");

    PhCalibrationDetailsDto ph;
    ph.measurements.resize(1);
    ph.measurements[0].dRefPhValue = 7;
    EXPECT_NE(JsonUtil::toJsonString(ph).find(R"("measurements":[{"dRefPhValue":7.0,"dRefTemperature":0.0,)"
                                              R"("dRawValue":0.0,"dTemperature":0.0,"bManualTemperature":false}])"),
              std::string::npos);
}

TEST(CalibrationRecords, DetailsReadTypedLenientAndListMembers) {
    const auto ph = readRecord<PhCalibrationDetailsDto>(
        R"({"payload":{"calId":"c7","nQuality":3.0,"bHmkActive":true,"dSlope":-58.5,"device":{"type":"T"},
            "measurements":[{"dRefPhValue":7.0},5,{"dRefPhValue":4.01}]}})");
    ASSERT_TRUE(ph.ok) << ph.error;
    EXPECT_EQ(ph.record.calId, "c7");
    EXPECT_EQ(ph.record.nQuality, 0);
    EXPECT_TRUE(ph.record.bHmkActive);
    EXPECT_EQ(ph.record.device.type, "T");
    ASSERT_EQ(ph.record.measurements.size(), 2u);
    EXPECT_EQ(ph.record.measurements[1].dRefPhValue, 4.01);
    EXPECT_FALSE(ph.record.measurements[1].bManualTemperature);

    EXPECT_EQ(readRecord<LyrCalibrationDetailsDto>(R"({"payload":{"nQuality":71.5}})").record.nQuality, 71.5);
    EXPECT_EQ(readRecord<PhCalibrationDetailsDto>(R"({"payload":{"nQuality":71.5}})").record.nQuality, 0);
    EXPECT_EQ(readRecord<TurbCalibrationDetailsDto>(R"({"payload":{"calPointCount":"4"}})").record.calPointCount, 0);

    struct Case {
        std::string body;
        std::string error;
    } failures[] = {
        {R"({"payload":[]})", "field 'payload': missing"},
        {R"({"payload":"x"})", "field 'payload': missing"},
        {R"({"payload":{"completedAt":5}})", "field 'completedAt': expected string"},
    };
    for (const auto& c : failures) {
        const auto result = readRecord<PhCalibrationDetailsDto>(c.body);
        EXPECT_FALSE(result.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    const auto lyr = readRecord<LyrCalibrationDetailsDto>(R"({"payload":{"measurements":[{"dTemperature":20}]}})");
    EXPECT_EQ(lyr.error, "field 'dAirPressure': missing required field");

    // Reading twice into one record appends the list twice.
    PhCalibrationDetailsDto twice;
    const std::string body = R"({"payload":{"measurements":[{}]}})";
    ASSERT_TRUE(JsonUtil::fromJsonString(twice, body));
    ASSERT_TRUE(JsonUtil::fromJsonString(twice, body));
    EXPECT_EQ(twice.measurements.size(), 2u);
}

TEST(RuntimeRecords, StatusRecords) {
    const auto turb = readRecord<TurbCalibStatusDto>(R"({"payload":{"state":"IDLE","calPoint":0,"standardInNTU":0,"error":""}})");
    EXPECT_TRUE(turb.ok) << turb.error;
    EXPECT_EQ(readRecord<TurbCalibStatusDto>(R"({"payload":{"state":"IDLE","calPoint":0,"standardInNTU":0}})").error,
              "field 'error': missing required field");
    EXPECT_EQ(readRecord<TurbCalibStatusDto>(R"({"state":"IDLE"})").error, "field 'payload': missing");

    const auto bod = readRecord<BodCalibStatusDto>(R"({"state":"CAL_ERROR","error":"invalid cal point","calPoint":2.0})");
    EXPECT_TRUE(bod.ok);
    EXPECT_EQ(bod.record.error, "invalid cal point");
    EXPECT_EQ(bod.record.calPoint, 0);

    const auto autoRead = readRecord<BodAutoReadStatusDto>(R"({"payload":"x","state":"AR_DONE"})");
    EXPECT_TRUE(autoRead.ok);
    EXPECT_EQ(autoRead.record.state, "AR_DONE");
    EXPECT_EQ(readRecord<BodAutoReadStatusDto>(R"({"payload":"x"})").error, "field 'state': missing required field");
}

TEST(RuntimeRecords, RuntimeSettingsWriteOnlyWhatIsSet) {
    LyrRuntimeSettingsDto lyr;
    EXPECT_EQ(JsonUtil::toJsonString(lyr), R"({"payloadType":"lyrRuntimeSettings","payloadVersion":"0.0.1","payload":{}})");
    lyr.salinityProvidingSensor = "";
    lyr.t90 = 12;
    lyr.capName = "Cap";
    EXPECT_EQ(JsonUtil::toJsonString(lyr),
              R"({"payloadType":"lyrRuntimeSettings","payloadVersion":"0.0.1","payload":{"capName":"Cap","t90":12.0,)"
              R"("salinityProvidingSensor":""}})");
    BodRuntimeSettingsDto bod;
    bod.capCoeffs = "";
    bod.capName = "n";
    EXPECT_EQ(JsonUtil::toJsonString(bod), R"({"payloadType":"kelRalvik/runtimeSettings","payloadVersion":"0.0.1","payload":{}})");

    const auto missing = readRecord<LyrRuntimeSettingsDto>(R"({"payload":{"t90":1,"salinityAdjustment":"12"}})");
    EXPECT_EQ(missing.error, "field 'slopeAdjust': missing required field; field 'capSerial': missing required field; "
                             "field 'capName': missing required field");
    EXPECT_FALSE(missing.record.salinityAdjustment);
    const auto full = readRecord<LyrRuntimeSettingsDto>(
        R"({"payload":{"slopeAdjust":1.02,"t90":30,"capSerial":"S","capName":"N","salinityAdjustmentState":"manual","salinityAdjustment":35}})");
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.record.salinityAdjustment, 35.0);
}
