/*
 * Checks how settings records are read from JSON, written back, and loaded from files on disk. The
 * table test feeds short JSON texts through applyKind, which picks a reader by key and returns the
 * exception message, so an empty string means acceptance. The next two tests cover partial updates
 * and the exact text of the writers. The last two use the StoreTest fixture to show when a stored
 * file replaces the defaults.
 */
#include "StoreTestSupport.h"

#include "store/SensorSettingsFiles.h"
#include "store/SensorSettingsRecords.h"

using namespace sensorstore;

namespace {

struct ReaderCase {
    const char* kind;
    const char* json;
    const char* error;  // "" when accepted
};

// Builds a new record per call, so no case affects the next. A key outside the five named ones
// runs the conductivity reader.
std::string applyKind(const std::string& kind, const std::string& json) {
    JsonDocument d = parsed(json);
    return jsonError([&] {
        if (kind == "ph") {
            PhSettings r;
            phSettingsFromJson(d, r);
        } else if (kind == "orp") {
            OrpSettings r;
            orpSettingsFromJson(d, r);
        } else if (kind == "turb") {
            TurbiditySettings r;
            turbiditySettingsFromJson(d, r);
        } else if (kind == "lyr") {
            OxygenSettings r;
            lyrSettingsFromJson(d, r);
        } else if (kind == "bod") {
            OxygenSettings r;
            ralvikSettingsFromJson(d, r);
        } else {
            CondSettings r;
            // The reader takes its limits from the record, so they must be set before the call:
            // 0.11 then passes and 0.1101 is refused.
            r.minCellConstant = 0.09;
            r.maxCellConstant = 0.11;
            condSettingsFromJson(d, r);
        }
    });
}

}  // namespace

TEST(SettingsRecordsTest, ReadersValidateEveryValue) {
    // Messages such as IsBool() come from the JSON value's own type check, the others from the
    // readers. 30.0 fails as an interval because it parses as a floating-point number, though its
    // value is whole. Limits differ by kind: ph accepts an interval of -5, while turb takes 999
    // but refuses -1 and 1000.
    const ReaderCase cases[] = {
        {"ph", R"({"isOnDefault":"yes"})", "IsBool()"},
        {"ph", "[]", "IsObject()"},
        {"ph", R"({"measurementMode":"PH"})", "invalid measurementMode"},
        {"ph", R"({"calIntervalInDays":-5})", ""},
        {"ph", R"({"calIntervalInDays":30.0})", "data_.f.flags & kIntFlag"},
        {"orp", R"({"measurementMode":"orp"})", "invalid measurementMode orp"},
        {"orp", R"({"measurementMode":"SHEP"})", ""},
        {"turb", R"({"measurementMode":"mV"})", "invalid measurementMode mV"},
        {"turb", R"({"precision_trb":1})", ""},
        {"turb", R"({"precision_trb":2})", "invalid precision_trb"},
        {"turb", R"({"precision_trb":-1})", "invalid precision_trb"},
        {"turb", R"({"calIntervalInDays":999})", ""},
        {"turb", R"({"calIntervalInDays":1000})", "invalid calIntervalInDays"},
        {"turb", R"({"calIntervalInDays":-1})", "invalid calIntervalInDays"},
        {"lyr", R"({"measurementMode":"SaturationNormalized"})", "invalid measurementMode"},
        {"bod", R"({"measurementMode":"SaturationNormalized"})", ""},
        {"lyr", R"({"salinity":35})", ""},
        {"lyr", R"({"t90":"30"})", "IsNumber()"},
        {"cond", R"({"referenceTemp":25})", "IsString()"},
        {"cond", R"({"referenceTemp":"25.0"})", "invalid referenceTemp"},
        {"cond", R"({"enTempCompensation":"linear"})", "invalid enTempCompensation"},
        {"cond", R"({"manualSetCellConstant":0.11})", ""},
        {"cond", R"({"manualSetCellConstant":0.1101})", "invalid manualSetCellConstant"},
    };
    for (const ReaderCase& c : cases) EXPECT_EQ(applyKind(c.kind, c.json), c.error) << c.kind << " " << c.json;
}

TEST(SettingsRecordsTest, PartialUpdatesKeepAbsentFieldsButNotIsOnDefault) {
    PhSettings ph;
    ph.calIntervalInDays = 11;
    // Even an empty object counts as an update: isOnDefault, true in a new record, turns false
    // while the interval stays 11.
    phSettingsFromJson(parsed("{}"), ph);
    EXPECT_FALSE(ph.isOnDefault);
    EXPECT_EQ(ph.calIntervalInDays, 11);

    TurbiditySettings turb;
    // Zero is a valid precision, so a separate flag records that the member was present.
    turbiditySettingsFromJson(parsed(R"({"precision_trb":0})"), turb);
    EXPECT_TRUE(turb.precisionGiven);

    CondSettings cond;
    // With both limits at 0 the range check still has a small tolerance: 1e-8 falls outside it and
    // 1e-10 inside.
    cond.minCellConstant = cond.maxCellConstant = 0;
    EXPECT_EQ(jsonError([&] { condSettingsFromJson(parsed(R"({"manualSetCellConstant":1e-8})"), cond); }),
              "invalid manualSetCellConstant");
    EXPECT_EQ(jsonError([&] { condSettingsFromJson(parsed(R"({"manualSetCellConstant":1e-10})"), cond); }), "");
}

TEST(SettingsRecordsTest, WritersRenderMembersInOrder) {
    EXPECT_EQ(toCompactJson(phSettingsToJson(PhSettings{})),
              R"({"sensorName":"","isOnDefault":true,"measurementMode":"pH","calIntervalInDays":7,"precision_ph":2})");
    OxygenSettings oxygen;
    // The writer renders mode 7 as Concentration and the reader maps that name to -1, so this
    // value does not survive the round trip.
    oxygen.measurementMode = 7;
    EXPECT_EQ(toCompactJson(lyrSettingsToJson(oxygen)),
              R"({"sensorName":"","isOnDefault":true,"measurementMode":"Concentration","calIntervalInDays":180,)"
              R"("t90":30.0,"salinityAdjust":false,"salinityFromSensor":false,"salinity":0.0})");
    OxygenSettings back;
    lyrSettingsFromJson(lyrSettingsToJson(oxygen), back);
    EXPECT_EQ(back.measurementMode, -1);

    oxygen.measurementMode = 1;
    // With this flag false, mode 1 is written as SaturationNormalized and without t90; mode 0
    // brings t90 back. The salinity members also come in a different order than in the lyr text.
    oxygen.notNormalized = false;
    EXPECT_EQ(toCompactJson(ralvikSettingsToJson(oxygen)),
              R"({"sensorName":"","isOnDefault":true,"measurementMode":"SaturationNormalized","calIntervalInDays":180,)"
              R"("salinity":0.0,"salinityAdjust":false,"salinityFromSensor":false})");
    oxygen.measurementMode = 0;
    EXPECT_TRUE(ralvikSettingsToJson(oxygen).HasMember("t90"));

    CondSettings cond;
    cond.enTempCompensation = 1;
    JsonDocument condJson = condSettingsToJson(cond);
    EXPECT_STREQ(condJson["enTempCompensation"].GetString(), "Non-linear");
    EXPECT_STREQ(condJson["referenceTemp"].GetString(), "25");

    OxygenSettings t90;
    // The record holds a float, so 0.95 becomes the nearest float and shows its rounding once
    // written with double precision.
    lyrSettingsFromJson(parsed(R"({"t90":0.95})"), t90);
    EXPECT_EQ(toCompactJson(lyrSettingsToJson(t90)).find("\"t90\":0.949999988079071") != std::string::npos, true);
}

using SettingsFilesTest = StoreTest;

TEST_F(SettingsFilesTest, StoredValuesCountOnlyWhenUsable) {
    EXPECT_EQ(readLyrSettings("o1").calIntervalInDays, 180);
    // Each text has one reason to be ignored: not an object, isOnDefault absent, of the wrong type
    // or true, or an interval that is not an integer. The result must equal that of having no
    // file, 180 days.
    for (const char* text : {"[1]", R"({"calIntervalInDays":14})", R"({"isOnDefault":"yes","calIntervalInDays":14})",
                             R"({"isOnDefault":true,"calIntervalInDays":14})",
                             R"({"isOnDefault":false,"calIntervalInDays":14.5})"}) {
        writeFile("o1/settings/settings.json", text);
        EXPECT_EQ(readLyrSettings("o1").calIntervalInDays, 180) << text;
    }
    writeFile("o1/settings/settings.json", R"({"isOnDefault":false,"calIntervalInDays":14})");
    const OxygenSettings stored = readLyrSettings("o1");
    EXPECT_EQ(stored.calIntervalInDays, 14);
    EXPECT_FLOAT_EQ(stored.t90, 30.0f);
    EXPECT_FALSE(stored.isOnDefault);

    JsonDocument view;
    writeFile("o1/settings/settings.json", R"({"isOnDefault":false,"sensorName":"tank"})");
    lyrSettingsJson("o1", view);
    EXPECT_STREQ(view["sensorName"].GetString(), "tank");
}

TEST_F(SettingsFilesTest, ConductivityCellConstantsFollowTheProductCode) {
    // 1925 is 0x785, so the product code is 0x3785. With no settings file the code selects the
    // constants: 0.1 here, 0.469 for the second sensor.
    addSensor("c1", 2, 0x3000 | 1925);
    CondSettings small = readCondSettings("c1");
    EXPECT_DOUBLE_EQ(small.defaultCellConstant, 0.1);
    EXPECT_FALSE(small.automaticCalibSupported);
    // An unusable file does not lead back to the 0.1 set; it yields 0.475 with automatic
    // calibration supported.
    writeFile("c1/settings/settings.json", R"({"isOnDefault":5})");
    CondSettings fallback = readCondSettings("c1");
    EXPECT_DOUBLE_EQ(fallback.defaultCellConstant, 0.475);
    EXPECT_TRUE(fallback.automaticCalibSupported);
    addSensor("c2", 2, 0x3000 | 689);
    EXPECT_DOUBLE_EQ(readCondSettings("c2").manualSetCellConstant, 0.469);
}
