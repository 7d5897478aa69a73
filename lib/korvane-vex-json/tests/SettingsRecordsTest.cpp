/*
 * Pins the JSON text and the reading rules of the sensor settings records. Records filled in
 * memory are compared with exact strings, so member order, number format and left-out members all
 * count. Reading goes through readRecord, which returns the record along with ok and the error
 * text, so what a failed read did fill in can still be checked.
 */
#include "RecordText.h"

#include "dto/SettingsRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane::tessaro::vex::dto;
using korvane::testing::readRecord;
using korvane::util::json::JsonUtil;

// With isOnDefault set the payload holds just the flag: the sensorName given here must not appear.
// The envelope stays whole, payloadVersion of CondSettingsDto included.
TEST(SettingsRecords, DefaultSettingsWriteOnlyTheFlag) {
    PhSettingsDto ph;
    ph.isOnDefault = true;
    ph.sensorName = "x";
    EXPECT_EQ(JsonUtil::toJsonString(ph), R"({"payloadType":"phSettings","payload":{"isOnDefault":true}})");
    CondSettingsDto cond;
    cond.isOnDefault = true;
    EXPECT_EQ(JsonUtil::toJsonString(cond), R"({"payloadType":"condSettings","payloadVersion":"0.3.0","payload":{"isOnDefault":true}})");
}

TEST(SettingsRecords, OwnMembersInOrder) {
    PhSettingsDto ph;
    ph.sensorName = "P";
    ph.measurementMode = "pH";
    ph.calIntervalInDays = 7;
    ph.precision_ph = 2;
    EXPECT_EQ(JsonUtil::toJsonString(ph),
              R"({"payloadType":"phSettings","payload":{"isOnDefault":false,"sensorName":"P","measurementMode":"pH",)"
              R"("calIntervalInDays":7,"precision_ph":2}})");
    // Untouched strings are written as empty ones, not left out; in CondSettingsDto below,
    // untouched numbers likewise appear as 0.0 or 0.
    OrpSettingsDto orp;
    EXPECT_EQ(JsonUtil::toJsonString(orp),
              R"({"payloadType":"orpSettings","payload":{"isOnDefault":false,"sensorName":"","measurementMode":""}})");
    CondSettingsDto cond;
    cond.manualSetCellConstant = 0.4745;
    EXPECT_EQ(JsonUtil::toJsonString(cond),
              R"({"payloadType":"condSettings","payloadVersion":"0.3.0","payload":{"isOnDefault":false,"sensorName":"",)"
              R"("measurementMode":"","referenceTemp":"","enTempCompensation":"","compensationFactorPerKelvin":0.0,)"
              R"("useManualSetCellConstant":false,"manualSetCellConstant":0.475,"TDSFactor":0.0,"calIntervalInDays":0}})");
}

// Three decimals are kept and halves go away from zero: 0.4745 gives 0.475, -0.4745 gives -0.475.
// NaN and infinity, which JSON cannot express, become 0.0.
TEST(SettingsRecords, CellConstantRoundingAndSalinityRule) {
    struct Case {
        double value, sent;
    } cases[] = {{0.4745, 0.475}, {-0.4745, -0.475}, {1.0004, 1.0}, {std::nan(""), 0.0}, {INFINITY, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(roundedCellConstant(c.value), c.sent) << c.value;

    // salinity is written when adjustment is on, the value does not come from the sensor and a
    // value is present; each later row breaks one of these conditions.
    struct Salinity {
        bool adjust, fromSensor;
        std::optional<double> salinity;
        bool written;
    } rules[] = {{true, false, 35.0, true}, {true, false, std::nullopt, false}, {true, true, 35.0, false},
                 {false, false, 35.0, false}};
    for (const auto& r : rules) {
        LyrSettingsDto lyr;
        lyr.salinityAdjust = r.adjust;
        lyr.salinityFromSensor = r.fromSensor;
        lyr.salinity = r.salinity;
        BodSettingsDto bod;
        bod.salinityAdjust = r.adjust;
        bod.salinityFromSensor = r.fromSensor;
        bod.salinity = r.salinity;
        EXPECT_EQ(JsonUtil::toJsonString(lyr).find("\"salinity\":35.0") != std::string::npos, r.written);
        EXPECT_EQ(JsonUtil::toJsonString(bod).find("\"salinity\":35.0") != std::string::npos, r.written);
    }
}

TEST(SettingsRecords, ReadingTypedLenientAndNestedMembers) {
    const auto lyr = readRecord<LyrSettingsDto>(
        R"({"payload":{"isOnDefault":false,"sensorName":"O","t90":"35","salinity":"35","calIntervalInDays":3,
            "sensor":{"type":"LYR_Oxygen","eType":2}}})");
    // A string in t90 fails the read, while one in salinity just leaves it empty. Members after
    // the bad one are still filled, here 3 and the nested eType 2.
    EXPECT_FALSE(lyr.ok);
    EXPECT_EQ(lyr.error, "field 't90': expected number");
    EXPECT_FALSE(lyr.record.salinity);
    EXPECT_EQ(lyr.record.calIntervalInDays, 3);
    EXPECT_EQ(lyr.record.sensor.eType, 2);

    struct Case {
        std::string body;
        bool ok;
        std::string error;
    } cases[] = {
        {R"({"payload":{}})", true, ""},
        {R"({"payload":{"sensor":"x"}})", true, ""},
        {R"({"payload":{"calIntervalInDays":7.5}})", false, "field 'calIntervalInDays': expected integer"},
        {R"({"payload":{"sensor":{"eType":"2"}}})", false, "field 'eType': expected integer"},
        {R"({"isOnDefault":true})", false, "field 'payload': missing"},
    };
    // A sensor that is no object is passed over, but inside an object the types count, and the
    // error names the inner member without its path.
    for (const auto& c : cases) {
        const auto result = readRecord<TurbSettingsDto>(c.body);
        EXPECT_EQ(result.ok, c.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    const auto cond = readRecord<CondSettingsDto>(
        R"({"payload":{"automaticCalibSupported":true,"minCellConstant":0.1,"manualSetCellConstant":0.4745}})");
    EXPECT_TRUE(cond.ok);
    EXPECT_TRUE(cond.record.automaticCalibSupported);
    // The value is kept as read; rounding to 0.475 belongs to writing.
    EXPECT_EQ(cond.record.manualSetCellConstant, 0.4745);
}
