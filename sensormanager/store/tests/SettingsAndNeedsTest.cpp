/*
 * Covers settings by kind, both through the plain file functions and through SensorNeeds, which
 * works on fake sensors behind a port. It also covers writing, listing and reading calibrations,
 * the sensor look-ups and the hex dump. Tests change the fake sensor's fields directly and then
 * look at what was written to it and to disk, since several rules are about which of the two is
 * touched first or not at all. The settings fixture resets the runtime settings cache before each
 * test because it outlives a single one.
 */
#include "StoreTestSupport.h"

#include "store/CalibrationRecords.h"
#include "store/CapCode.h"
#include "store/RuntimeSettings.h"
#include "store/SensorLookups.h"
#include "store/SensorNeeds.h"
#include "store/SettingsByKind.h"

#include <Poco/Exception.h>

using namespace sensorstore;

namespace {

class SettingsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        resetRuntimeSettingsCache();
    }
    // The start text shows up in a failed comparison when the call did not fill in its output. A
    // failed call is recorded, but the test goes on.
    std::string get(const std::string& id, const std::string& kind) {
        std::string out = "<untouched>";
        EXPECT_TRUE(getSettingsByKind(id, kind, "json", out)) << kind;
        return out;
    }
};

}  // namespace

TEST_F(SettingsTest, ByKindServesDefaultsAndStoresRequests) {
    std::string out = "<untouched>";
    // Format and kind are both matched with case, and a refused call leaves the output alone.
    EXPECT_FALSE(getSettingsByKind("s", "phSettings", "JSON", out));
    EXPECT_FALSE(getSettingsByKind("s", "PhSettings", "json", out));
    EXPECT_FALSE(setSettingsByKind("s", "phsettings", "json", "{}"));
    EXPECT_EQ(out, "<untouched>");
    // No sensor "s" was added, so the answer is built from defaults and carries a placeholder in
    // place of a model name.
    EXPECT_EQ(get("s", "phSettings"),
              R"({"sensorName":"UNKNOWN_TYPE","isOnDefault":true,"measurementMode":"pH","calIntervalInDays":7,"precision_ph":2})");

    addSensor("r1", 6, 0x6123);
    // Giving a value without isOnDefault takes the settings off default, and a request without a
    // name gets the sensor's model.
    EXPECT_TRUE(setSettingsByKind("r1", "orpSettings", "json", R"({"measurementMode":"SHEP"})"));
    EXPECT_EQ(get("r1", "orpSettings"), R"({"sensorName":"MODEL-r1","isOnDefault":false,"measurementMode":"SHEP"})");
    EXPECT_TRUE(setSettingsByKind("r1", "phSettings", "json", R"({"sensorName":"bench"})"));
    EXPECT_NE(get("r1", "phSettings").find(R"("sensorName":"bench")"), std::string::npos);
    // An empty request does not keep the earlier "bench"; the name goes back to the model.
    EXPECT_TRUE(setSettingsByKind("r1", "phSettings", "json", "{}"));
    EXPECT_NE(get("r1", "phSettings").find(R"("sensorName":"MODEL-r1")"), std::string::npos);

    // isOnDefault true outweighs the other members of the request: the 5 is dropped and the
    // default of 30 is stored.
    EXPECT_TRUE(setSettingsByKind("t", "turbiditySettings", "json", R"({"isOnDefault":true,"calIntervalInDays":5})"));
    EXPECT_NE(readFile("t/settings/settings.json").find("\"calIntervalInDays\": 30"), std::string::npos);

    for (const char* bad : {"", "{}{}", "[1"}) EXPECT_FALSE(setSettingsByKind("s", "phSettings", "json", bad)) << bad;
    // Text that is no JSON returns false, but valid JSON of the wrong shape raises.
    EXPECT_EQ(jsonError([&] { setSettingsByKind("s", "phSettings", "json", "[]"); }), "IsObject()");

    addSensor("c1", 2, 0x3000 | 1925);
    EXPECT_TRUE(setSettingsByKind("c1", "condSettings", "json", R"({"manualSetCellConstant":0.11})"));
    EXPECT_EQ(jsonError([&] { setSettingsByKind("c1", "condSettings", "json", R"({"manualSetCellConstant":0.2})"); }),
              "invalid manualSetCellConstant");
}

TEST_F(SettingsTest, OxygenT90FollowsTheStoredSettings) {
    addSensor("o1", 3, 0x7001);
    EXPECT_TRUE(setSettingsByKind("o1", "lyrSettings", "json", R"({"t90":20})"));
    EXPECT_NE(readFile("o1/settings/settings.json").find("\"t90\": 20.0"), std::string::npos);
    EXPECT_NE(get("o1", "lyrRuntimeSettings").find(R"("t90":20.0)"), std::string::npos);
    // The two kinds part here: the runtime value takes the 50 of the request, while the stored
    // settings fall back to the default 30 because of isOnDefault.
    EXPECT_TRUE(setSettingsByKind("o1", "lyrSettings", "json", R"({"isOnDefault":true,"t90":50})"));
    EXPECT_NE(get("o1", "lyrRuntimeSettings").find(R"("t90":50.0)"), std::string::npos);
    EXPECT_NE(get("o1", "lyrSettings").find(R"("t90":30.0)"), std::string::npos);

    addSensor("b1", 7, 30593);
    // This probe has no oxygen t90, so the call raises. The settings file already exists by then,
    // as it is written before the runtime value is set.
    EXPECT_EQ(jsonError([&] { setSettingsByKind("b1", "lyrSettings", "json", R"({"t90":20})"); }), "false");
    EXPECT_TRUE(exists("b1/settings/settings.json"));
}

TEST_F(SettingsTest, DocumentsFromTheSensorCarryItsAlias) {
    FakeSensor& ph = addSensor("p1", 1, 0x1105);
    ph.identity.alias = "left";
    SensorNeeds needs;
    std::string out = "<untouched>";
    EXPECT_FALSE(needs.GetSettings("p1", "phSettings", "JSON", out));
    ASSERT_TRUE(needs.GetSettings("p1", "phSettings", "json", out));
    EXPECT_EQ(out, R"({"sensorName":"left","isOnDefault":true,"measurementMode":"pH","calIntervalInDays":7,"precision_ph":2})");
    // The mode goes to the sensor as a number, with Voltage as 1, and the name is stored as the
    // sensor's alias.
    ASSERT_TRUE(needs.SetSettings("p1", "phSettings", "json", R"({"measurementMode":"Voltage","sensorName":"right"})"));
    EXPECT_EQ(ph.ph.measurementMode, 1);
    EXPECT_EQ(ph.identity.alias, "right");
    EXPECT_EQ(jsonError([&] { needs.SetSettings("p1", "phSettings", "json", R"({"sensorName":5})"); }), "IsString()");
    ph.settingsReadable = false;
    // The sensor's present settings have to be read before they can be changed, so an unreadable
    // sensor is not written and keeps mode 1.
    EXPECT_FALSE(needs.SetSettings("p1", "phSettings", "json", R"({"measurementMode":"pH"})"));
    EXPECT_EQ(ph.ph.measurementMode, 1);

    out = "<untouched>";
    EXPECT_FALSE(needs.GetSettings("nobody", "orpSettings", "json", out));
    EXPECT_EQ(out, "<untouched>");
    // For a sensor the port does not know, reading fails, yet storing works and goes to the file.
    EXPECT_TRUE(needs.SetSettings("nobody", "orpSettings", "json", R"({"measurementMode":"SHEP"})"));
    EXPECT_TRUE(exists("nobody/settings/settings.json"));

    FakeSensor& oxygen = addSensor("o2", 3, 0x7001);
    // The sensor is asked first. When it does not take the t90, no file is written, so the disk
    // does not claim a value the sensor lacks.
    oxygen.acceptT90 = false;
    EXPECT_FALSE(needs.SetSettings("o2", "lyrSettings", "json", R"({"t90":12})"));
    EXPECT_FALSE(exists("o2/settings/settings.json"));
    // slopeAdjust and t90 are needed together: leaving t90 out and giving it as text both raise,
    // with different messages.
    EXPECT_EQ(jsonError([&] { needs.SetSettings("o2", "lyrRuntimeSettings", "json", R"({"slopeAdjust":1})"); }), "false");
    EXPECT_EQ(jsonError([&] { needs.SetSettings("o2", "lyrRuntimeSettings", "json", R"({"slopeAdjust":1,"t90":"30"})"); }),
              "IsNumber()");

    FakeSensor& bod = addSensor("b2", 7, 30593);
    bod.ralvixCap = {"Ralvix", "24H100200", kDefaultRalvixCapCode};
    // This code name is accepted, but nothing is written to the sensor, and the cap serial read
    // back below is still the one fitted.
    EXPECT_TRUE(needs.SetSettings("b2", "kelRalvikRuntimeSettings", "json", R"({"capCoeffs":"RalVIK Black"})"));
    EXPECT_TRUE(bod.writtenCapCode.empty());
    EXPECT_FALSE(needs.SetSettings("b2", "kelRalvikRuntimeSettings", "json",
                                   std::string("{\"capCoeffs\":\"") + std::string(kDefaultRalvixCapCode).substr(1) + "\"}"));
    ASSERT_TRUE(needs.GetSettings("b2", "kelRalvikRuntimeSettings", "json", out));
    EXPECT_NE(out.find(R"("capSerial":"24H100200")"), std::string::npos);
}

namespace {

// Gives the record in the form the fake sensor's history holds, so a test can place a calibration
// there without going through WriteCalibration.
std::vector<uint8_t> phRecordBytes(const char* payload) {
    tagPhCal r;
    phCalibrationFromJson(parsed(payload), r);
    return std::vector<uint8_t>(r.bytes.begin(), r.bytes.end());
}

}  // namespace

TEST_F(StoreTest, SensorNeedsWalkAndWriteCalibrations) {
    FakeSensor& ph = addSensor("p1", 1, 0x1105);
    SensorNeeds needs;
    // The slot is counted from 1, so 0 is free to mean an unknown sensor. A sensor on port 0 is in
    // slot 1 and the same one on port 1 in slot 5, which makes four slots to a port.
    EXPECT_EQ(needs.GetSlot("p1"), 1);
    port->sensors["p1"].port = 1;
    EXPECT_EQ(needs.GetSlot("p1"), 5);
    EXPECT_EQ(needs.GetSlot("unknown"), 0);
    auto info = needs.GetStaticInfo("p1");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetType(), kTypePh);
    EXPECT_EQ(info->GetModel(), "MODEL-p1");
    EXPECT_FALSE(needs.GetStaticInfo("unknown"));

    ASSERT_TRUE(needs.WriteCalibration("p1", R"({"payloadType":"phCalibration","payload":{"completedAt":"2010-05-05T00:00:00Z",
        "bDefault":true,"userName":"op","device":{"type":"Meter","serial_no":"42"},"note":"x"}})"));
    // A default calibration is written twice, once as the initial HMK record and once into the
    // history.
    EXPECT_EQ(ph.hmkWrites, 1);
    EXPECT_EQ(ph.calibrationWrites, 1);
    // The flag says inactive, so 1 means that HMK is off; after the HMK calibration below it is 0.
    // The newest record is at the front of the history.
    EXPECT_EQ(getU32(ph.history[0].data(), kPhHmkInactiveOffset), 1u);
    std::vector<std::string> ids;
    needs.ListCalibrations("p1", ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(exists("p1/settings/Cal_" + ids[0] + ".json"));
    std::string current, byId;
    ASSERT_TRUE(needs.GetCalibration("p1", "currentCal", current));
    ASSERT_TRUE(needs.GetCalibration("p1", ids[0], byId));
    // With a single record in the history, the current calibration and the one fetched by its id
    // must be the same text.
    EXPECT_EQ(current, byId);
    JsonDocument d = parsed(current);
    EXPECT_EQ(std::string(d["payload"].MemberBegin()->name.GetString()), "calId");
    EXPECT_STREQ(d["payload"]["device"]["serial_no"].GetString(), "42");

    // A valid HMK calibration on a sensor without an initial one becomes the initial one.
    ph.initialHmk.clear();
    ASSERT_TRUE(needs.WriteCalibration("p1", R"({"payloadType":"phCalibration","payload":{"completedAt":"2010-05-06T00:00:00Z",
        "bDefault":false,"bValid":true,"bHmkCal":true,"dSlope":-58,"dOffset":0,"nQuality":3}})"));
    EXPECT_EQ(ph.hmkWrites, 2);
    EXPECT_EQ(getU32(ph.history[0].data(), kPhHmkInactiveOffset), 0u);

    // This record is put straight onto the sensor, so it has no side file. Details such as the
    // device cannot be filled in from there, and the type reads "Unknown".
    ph.history.insert(ph.history.begin(),
                      phRecordBytes(R"({"completedAt":"2011-01-01T00:00:00Z","bValid":true,"dSlope":-57,"dOffset":0,"nQuality":2})"));
    ASSERT_TRUE(needs.GetCalibration("p1", "currentCal", current));
    d = parsed(current);
    EXPECT_STREQ(d["payload"]["device"]["type"].GetString(), "Unknown");

    addSensor("t1", 5, 0x9001);
    EXPECT_FALSE(needs.WriteCalibration("t1", R"({"payloadType":"turbidityCalibration","payload":{"completedAt":"2010-05-05T00:00:00Z","bValid":true}})"));
    EXPECT_FALSE(needs.WriteCalibration("p1", "not json"));
    // pH marks that decide what is written must be booleans; a refused record reaches no sensor.
    const int writesBefore = ph.calibrationWrites, hmkBefore = ph.hmkWrites;
    // In turn: bDefault as text, bDefault left out, bHmkCal left out, bHmkCal as a number and
    // bValid left out.
    for (const char* payload : {
             R"({"bDefault":"no"})",
             R"({"completedAt":"2010-05-07T00:00:00Z","bValid":true,"bHmkCal":false,"dSlope":-58,"dOffset":0})",
             R"({"completedAt":"2010-05-07T00:00:00Z","bDefault":false,"bValid":true,"dSlope":-58,"dOffset":0})",
             R"({"completedAt":"2010-05-07T00:00:00Z","bDefault":false,"bValid":true,"bHmkCal":1,"dSlope":-58})",
             R"({"completedAt":"2010-05-07T00:00:00Z","bDefault":false,"dSlope":-58,"dOffset":0})",
         }) {
        // Faulty payloads come back as false here, whereas storeCalibration raises for a missing
        // bHmkCal.
        EXPECT_FALSE(needs.WriteCalibration("p1", std::string(R"({"payloadType":"phCalibration","payload":)") + payload + "}"))
            << payload;
    }
    EXPECT_EQ(ph.calibrationWrites, writesBefore);
    EXPECT_EQ(ph.hmkWrites, hmkBefore);
    EXPECT_FALSE(needs.WriteCalibration("unknown", "{}"));

    addSensor("k1", 7, 10113);
    ASSERT_TRUE(needs.WriteCalibration("k1", R"({"payloadType":"kelRalvik/calibration","payload":{"completedAt":"2010-05-05T00:00:00Z",
        "bDefault":true}})"));
    // The list still holds the id from p1, which must not be counted for k1.
    ids.clear();
    needs.ListCalibrations("k1", ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(needs.GetCalibration("k1", ids[0], current));
}

// The adapter's class codes and the settings kinds, as the table of kinds gives them.
TEST(SensorTypeLookUps, ClassCodesAndSettingsKinds) {
    // Class 9 is known but not supported, while 4, 0 and 42 are unknown; these four share the
    // general "settings" kind.
    const struct {
        int classCode;
        int type;
        const char* settingsKind;
    } rows[] = {{1, kTypePh, "phSettings"},          {2, kTypeConductivity, "condSettings"},
                {3, kTypeOxygen, "lyrSettings"},      {5, kTypeTurbidity, "turbiditySettings"},
                {6, kTypeOrp, "orpSettings"},         {7, kTypeBodProbe, "kelRalvikSettings"},
                {9, kTypeNotSupported, "settings"},   {4, kTypeUnknown, "settings"},
                {0, kTypeUnknown, "settings"},        {42, kTypeUnknown, "settings"}};
    for (const auto& row : rows) {
        EXPECT_EQ(sensorTypeOfClass(row.classCode), row.type) << row.classCode;
        EXPECT_STREQ(settingsKindOfType(row.type), row.settingsKind) << row.classCode;
    }
    // None of the class codes above leads to the balance type, so its settings kind is checked on
    // its own.
    EXPECT_STREQ(settingsKindOfType(kTypeBalance), "settings");
}

TEST_F(StoreTest, LookUpsAndHexDump) {
    addSensor("x", 4, 0x8001);
    int type = -1;
    // The return value says whether the sensor was found, not whether its type is known, so class
    // 4 gives true with an unknown type.
    EXPECT_TRUE(GetSensorType("x", type));
    EXPECT_EQ(type, kTypeUnknown);
    port->sensors["x"].classCode = 9;
    EXPECT_TRUE(GetSensorType("x", type));
    EXPECT_EQ(type, kTypeNotSupported);
    type = -1;
    EXPECT_FALSE(GetSensorType("none", type));
    // For a sensor that is not there, the output keeps its earlier value.
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(GetSensorProductCode("none"));
    EXPECT_FALSE(GetSensorModel("none"));
    // The serial is a plain string, so a missing sensor shows as an empty one and cannot be told
    // from a cap without a serial.
    EXPECT_EQ(GetSensorCapSerial("none"), "");
    std::pair<float, float> values;
    EXPECT_FALSE(GetSensorLastMeasurement("none", values));

    std::vector<uint8_t> bytes(20);
    // The cast keeps the low eight bits: byte 15 is FF, and byte 16 would be 0x110 and becomes 10.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 0x11);
    ASSERT_TRUE(WriteHexDumpFile(bytes, dataDir() + "/dump_eeprom.txt"));
    // A line holds sixteen bytes after a four-digit hex offset. Each group of four bytes is
    // followed by a blank, the last one too, and a newline stands only between lines.
    EXPECT_EQ(readFile("dump_eeprom.txt"),
              "0000 00112233 44556677 8899AABB CCDDEEFF \n0010 10213243 ");
    ASSERT_TRUE(WriteHexDumpFile({}, dataDir() + "/empty.txt"));
    EXPECT_EQ(readFile("empty.txt"), "");
    // Missing directories are not created for the dump, so the call returns false.
    EXPECT_FALSE(WriteHexDumpFile(bytes, dataDir() + "/missing/dir/file.txt"));
}
