#include "StoreTestSupport.h"

#include "store/CalibrationRecords.h"
#include "store/SensorTime.h"

#include <Poco/Exception.h>

#include <cmath>

using namespace sensorstore;

TEST(SensorTimeTest, BothDirections) {
    EXPECT_EQ(sensorTimeFromIso8601("2003-01-01T00:00:00Z"), 86400u);
    EXPECT_EQ(sensorTimeFromIso8601("2003-01-01T01:00:00+01:00"), 86400u);
    EXPECT_EQ(sensorTimeFromIso8601("2004-03-01T00:00:00Z"), (365u + 31 + 29 + 1) * 86400u);
    EXPECT_EQ(sensorTimeFromIso8601("2100-03-01T00:00:00Z") - sensorTimeFromIso8601("2100-02-28T00:00:00Z"), 86400u);
    EXPECT_EQ(sensorTimeToIso8601(86400), "2003-01-01T00:00:00Z");
    EXPECT_EQ(sensorTimeToIso8601(3661), "2003-01-01T01:01:01Z");
    for (const char* text : {"2024-02-29T23:59:59Z", "2031-12-31T12:00:00Z", "2100-03-01T00:00:00Z"})
        EXPECT_EQ(sensorTimeToIso8601(sensorTimeFromIso8601(text)), text);
    for (const char* bad : {"", "yesterday", "2024-02-29", "2024-02-29 10:00:00Z"})
        EXPECT_THROW(sensorTimeFromIso8601(bad), Poco::SyntaxException) << bad;
}

TEST(CalibrationRecordsTest, PhRecordLayoutAndRoundTrip) {
    tagPhCal r;
    phCalibrationFromJson(parsed(R"({"completedAt":"2003-01-01T00:00:00Z","userName":"ABCDEFGHIJKLMNOPQ",
        "bValid":true,"dSlope":-58.3,"dOffset":1.5,"nQuality":3,"bHmkCal":false,"buffersetName":"NIST/DIN",
        "measurements":[{"dRawValue":170.0,"dTemperature":25.0,"dRefPhValue":4.006},
                        {"dRawValue":8.0,"dTemperature":24.5,"dRefPhValue":6.865}]})"),
                          r);
    const uint8_t* b = r.bytes.data();
    EXPECT_EQ(getU32(b, 0), 86400u);
    EXPECT_EQ(b[4], 32);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[6] | (b[7] << 8), 0);
    EXPECT_FLOAT_EQ(getF32(b, 8 + 4), 25.0f);
    EXPECT_FLOAT_EQ(getF32(b, 8 + 8), 170.0f);
    EXPECT_FLOAT_EQ(getF32(b, 8 + 16), 4.006f);
    EXPECT_FLOAT_EQ(getF32(b, 28 + 4), 24.5f);
    EXPECT_FLOAT_EQ(getF32(b, 108), -58.3f);
    EXPECT_EQ(b[116], 2);
    EXPECT_EQ(b[117], 27);
    EXPECT_EQ(b[118], 28);
    EXPECT_EQ(getU32(b, 128), 0u);
    EXPECT_EQ(getU32(b, 132), 0u);
    EXPECT_EQ(b[136], 3);
    EXPECT_EQ(getText(b, 144, 16), "ABCDEFGHIJKLMNO");

    const JsonDocument d = phCalibrationToJson(r);
    EXPECT_EQ(toCompactJson(d),
              R"({"payloadType":"phCalibration","payloadVersion":"0.8.0","payload":{"completedAt":"2003-01-01T00:00:00Z",)"
              R"("userName":"ABCDEFGHIJKLMNO","bDefault":false,"bValid":true,"dSlope":-58.29999923706055,"dOffset":1.5,)"
              R"("bHmkCal":false,"bHmkActive":true,"nQuality":3,"measurements":[)"
              R"({"dRefPhValue":4.00600004196167,"dRawValue":170.0,"dTemperature":25.0},)"
              R"({"dRefPhValue":6.864999771118164,"dRawValue":8.0,"dTemperature":24.5}]}})");
    // The document names no buffer set; given back, the same record results.
    JsonDocument back;
    back.CopyFrom(d["payload"], back.GetAllocator());
    jsonAddString(back, "buffersetName", "NIST/DIN", back.GetAllocator());
    tagPhCal again;
    phCalibrationFromJson(back, again);
    EXPECT_EQ(again.bytes, r.bytes);
}

TEST(CalibrationRecordsTest, PhBufferModesAndDefaults) {
    tagPhCal def;
    phCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bDefault":true})"), def);
    EXPECT_FLOAT_EQ(getF32(def.bytes.data(), 108), -59.16f);
    const JsonDocument dd = phCalibrationToJson(def);
    EXPECT_TRUE(dd["payload"]["bValid"].GetBool());
    EXPECT_FALSE(dd["payload"].HasMember("measurements"));

    tagPhCal noMatch;
    phCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"dSlope":-59,"dOffset":0,
        "nQuality":1,"bHmkCal":true,"buffersetName":"NIST/DIN","measurements":[{"dRawValue":1,"dTemperature":2,"dRefPhValue":5.5}]})"),
                          noMatch);
    EXPECT_EQ(noMatch.bytes[4], 0);
    EXPECT_EQ(noMatch.bytes[5], 64);
    EXPECT_TRUE(phCalibrationToJson(noMatch)["payload"]["bHmkCal"].GetBool());

    tagPhCal empty;
    phCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"dSlope":-59,"dOffset":0,
        "nQuality":1,"buffersetName":"nothing","measurements":[]})"),
                          empty);
    EXPECT_EQ(empty.bytes[4], 32);
    EXPECT_EQ(empty.bytes[6], 0xFF);
    EXPECT_EQ(empty.bytes[7], 0xFF);

    tagPhCal six;
    phCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":false,"dSlope":-59,"dOffset":0,
        "measurements":[{"dRawValue":1,"dTemperature":2,"dRefPhValue":4},{"dRawValue":1,"dTemperature":2,"dRefPhValue":4},
        {"dRawValue":1,"dTemperature":2,"dRefPhValue":4},{"dRawValue":1,"dTemperature":2,"dRefPhValue":4},
        {"dRawValue":1,"dTemperature":2,"dRefPhValue":4},{"bad":1}]})"),
                          six);
    EXPECT_EQ(six.bytes[116], 5);
    EXPECT_EQ(getU32(six.bytes.data(), 132), 1u);
}

TEST(CalibrationRecordsTest, ReaderErrors) {
    struct Case {
        const char* payload;
        const char* error;
    } cases[] = {
        {R"({"completedAt":5})", "IsString()"},
        {R"({"completedAt":"2010-05-05T00:00:00Z"})", "false"},
        {R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"dSlope":"x"})", "IsNumber()"},
        {R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"dSlope":1,"dOffset":1,"nQuality":1.5})",
         "data_.f.flags & kIntFlag"},
        {R"({"completedAt":"2010-05-05T00:00:00Z","bValid":false,"dSlope":1,"dOffset":1,"measurements":{}})", "IsArray()"},
    };
    for (const Case& c : cases) {
        tagPhCal r;
        EXPECT_EQ(jsonError([&] { phCalibrationFromJson(parsed(c.payload), r); }), c.error) << c.payload;
    }
    tagCondCal cond;
    EXPECT_EQ(jsonError([&] {
                  condCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":false,"measurements":[]})"),
                                          cond, CondSettings{});
              }),
              "index < data_.a.size");
}

TEST(CalibrationRecordsTest, ConductivityRecordAndRaw) {
    CondSettings limits;
    limits.minCellConstant = 0.09;
    limits.maxCellConstant = 0.1;
    const char* payload = R"({"completedAt":"2003-01-02T00:00:00Z","bValid":true,"cellConstant":0.1,"userName":"u",
        "measurements":[{"dConductance":1413.0,"dTemperature":25.0}]})";
    tagCondCal r;
    condCalibrationFromJson(parsed(payload), r, limits);
    EXPECT_EQ(r.bytes[16], 0);  // the single-precision 0.1 lies above 0.1
    limits.maxCellConstant = 0.11;
    tagCondCal inside;
    condCalibrationFromJson(parsed(payload), inside, limits);
    EXPECT_EQ(inside.bytes[16], 4);
    EXPECT_EQ(getU32(inside.bytes.data(), 0), 2u * 86400u);
    EXPECT_FLOAT_EQ(getF32(inside.bytes.data(), 4), 1413.0f);
    EXPECT_EQ(toCompactJson(condCalibrationToJson(inside, limits)),
              R"({"payloadType":"condCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"2003-01-02T00:00:00Z",)"
              R"("userName":"u","bDefault":false,"bValid":true,"cellConstant":0.10000000149011612},"internalRaw":{)"
              R"("CalDate":172800,"CalPtSpec":{"CalMeas":1413.0,"CalTp":25.0,"ArState":0,"dummy1":[0,0,0]},"Quality":4,)"
              R"("dummy1":[0,0,0],"Cell":0.10000000149011612,"CalProtIsOff":0,"Err3IsOn":0,"User":{"name":"u"}}})");
}

TEST(CalibrationRecordsTest, OxygenQualityAndCapTexts) {
    struct Case {
        double slope;
        int quality;
    } cases[] = {{1.0, 4}, {1.07, 3}, {0.93, 3}, {0.91, 2}, {1.09, 2}, {0.89, 0}, {1.2, 0}};
    for (const Case& c : cases) {
        tagLyrCal r;
        JsonDocument p = parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"capName":"CAP",
            "capSerial":"123456789","measurements":[],"userName":"u"})");
        jsonAdd(p, "dSlopeAdjust", JsonValue(c.slope), p.GetAllocator());
        lyrCalibrationFromJson(p, r);
        EXPECT_EQ(r.bytes[16], c.quality) << c.slope;
        EXPECT_EQ(getText(r.bytes.data(), 52, 9), "12345678");
    }
    tagLyrCal def;
    lyrCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bDefault":true,"capName":"C","capSerial":"S",
        "measurements":[],"userName":""})"),
                           def);
    const JsonDocument d = lyrCalibrationToJson(def);
    EXPECT_DOUBLE_EQ(d["payload"]["dSlopeAdjust"].GetDouble(), 1.0);
    EXPECT_EQ(d["internalRaw"]["CalCap"]["CalProtIsOff"].GetUint(), 1u);
    EXPECT_EQ(getU32(def.bytes.data(), 4), getU32(def.bytes.data(), 8));
}

TEST(CalibrationRecordsTest, TurbidityAndBodProbeRecords) {
    auto turbidity = [](const char* payload) {
        tagTrbCal r;
        turbidityCalibrationFromJson(parsed(payload), r);
        return r;
    };
    EXPECT_EQ(turbidity(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"calPoints":[{},{},{},{},{}]})").bytes[17], 3);
    EXPECT_EQ(turbidity(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"calPoints":"x","calPointCount":2})").bytes[17], 2);
    EXPECT_EQ(turbidity(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"calPointCount":7})").bytes[17], 3);
    EXPECT_EQ(turbidity(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"calPointCount":-2})").bytes[17], 0);
    tagTrbCal r = turbidity(R"({"completedAt":"2003-01-01T00:00:00Z","bValid":true,"userName":"op",
        "calPoints":[{"standardInNTU":0.02},{"standardInNTU":20}]})");
    EXPECT_EQ(r.bytes[16], 4);
    r.bytes[22] = 0x07;  // a control byte ends the user name
    EXPECT_EQ(toCompactJson(turbidityCalibrationToJson(r)),
              R"({"payloadType":"turbidityCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"2003-01-01T00:00:00Z",)"
              R"("userName":"op","bDefault":false,"bValid":true,"calPoints":[{"calPoint":1,"standardInNTU":0.019999999552965165},)"
              R"({"calPoint":2,"standardInNTU":20.0}],"calPointCount":2,"quality":2}})");

    tagRalvikCal bod;
    ralvikCalibrationFromJson(parsed(R"({"completedAt":"2003-01-01T00:00:00Z","bValid":true,"calPointCount":300,"zeroCal":true})"),
                              bod);
    EXPECT_EQ(bod.bytes[34], 44);
    EXPECT_EQ(bod.bytes[31], 2);
    EXPECT_EQ(bod.bytes[30], 4);
    EXPECT_EQ(toCompactJson(ralvikCalibrationToJson(bod)),
              R"({"payloadType":"kelRalvik/calibration","payloadVersion":"0.0.1","payload":{"completedAt":"2003-01-01T00:00:00Z",)"
              R"("userName":"","bDefault":false,"bValid":true,"calPointCount":44,"zeroCal":true}})");
}

TEST(CalibrationRecordsTest, NaNFieldsBecomeNullSoTheDocumentStaysComplete) {
    tagPhCal r;
    phCalibrationFromJson(parsed(R"({"completedAt":"2010-05-05T00:00:00Z","bValid":true,"dSlope":-59,"dOffset":0,"nQuality":1})"),
                          r);
    putF32(r.bytes.data(), 108, NAN);
    const std::string text = toCompactJson(phCalibrationToJson(r));
    EXPECT_NE(text.find(R"("dSlope":null)"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(calibrationId(r).size(), 40u);
}
