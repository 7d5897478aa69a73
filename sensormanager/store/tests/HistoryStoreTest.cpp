/*
 * Runs the calibration history, the runtime settings and the stored default temperature against
 * real files in a test data directory. A test builds a payload as JSON text, stores it through the
 * fixture, then checks the list and load calls against the file names and bytes on disk. Runtime
 * settings are also held in a cache outside the fixture, so the cache is reset before each history
 * test and again midway where a restart is imitated. Fake sensors supply the fitted cap that
 * oxygen and BOD settings are checked against.
 */
#include "StoreTestSupport.h"

#include "store/CalculationDefault.h"
#include "store/CalibrationHistoryStore.h"
#include "store/RuntimeSettings.h"
#include "store/CapCode.h"
#include "store/SensorDataDirectory.h"

#include <Poco/Exception.h>

#include <QDir>

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <thread>

using namespace sensorstore;

namespace {

// The id follows the content, and completedAt is fixed here, so equal arguments give the same id
// and a different point count or user gives another. The stray "note" member is there to be
// dropped on storing. turbidityDoc(2) yields calPoints with standards 1 and 2.
std::string turbidityDoc(int points, const char* user = "op") {
    std::string calPoints;
    for (int i = 0; i < points; ++i) calPoints += std::string(i ? "," : "") + "{\"standardInNTU\":" + std::to_string(i + 1) + "}";
    return std::string(R"({"payloadType":"turbidityCalibration","payloadVersion":"0.0.1","payload":{)") +
           R"("completedAt":"2010-05-05T00:00:00Z","bValid":true,"note":"stray","userName":")" + user +
           R"(","calPoints":[)" + calPoints + "]}}";
}

class HistoryStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        resetRuntimeSettingsCache();
    }
    // The id is read from the document after the call, so this relies on storeCalibration writing
    // calId into the document it was handed. A document it refuses raises before the id is read.
    std::string store(const std::string& id, const std::string& text) {
        JsonDocument d = parsed(text);
        storeCalibration(id, d);
        return d["payload"]["calId"].GetString();
    }
    // Sorting is by name as text, so "10_" comes before "2_"; callers compare counts or patterns
    // and not numeric order. A missing directory gives an empty list.
    QStringList historyFiles(const std::string& id) {
        QDir dir(QString::fromStdString(dataDir() + "/" + id + "/calib_v3"));
        return dir.entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(HistoryStoreTest, NormalisesNumbersAndListsNewestFirst) {
    const std::string first = store("t1", turbidityDoc(2));
    EXPECT_TRUE(isCalibrationId(first));
    // File names are the running number, an underscore and the id; a new history starts at 1.
    EXPECT_EQ(historyFiles("t1"), QStringList{QString::fromStdString("1_" + first + ".json")});
    JsonDocument loaded;
    ASSERT_TRUE(loadCalibration("t1", first, loaded));
    // What is read back is the normalised record: the unknown member is gone, calId stands first
    // and the point count has been worked out from the two calPoints.
    EXPECT_FALSE(loaded["payload"].HasMember("note"));
    EXPECT_EQ(std::string(loaded["payload"].MemberBegin()->name.GetString()), "calId");
    EXPECT_EQ(loaded["payload"]["calPointCount"].GetInt(), 2);

    const std::string second = store("t1", turbidityDoc(3));
    // Storing the same content again gives the same id but still adds an entry. The history is
    // therefore 1 first, 2 second, 3 first, which lists newest first as first, second, first.
    const std::string again = store("t1", turbidityDoc(2));
    EXPECT_EQ(again, first);
    std::vector<std::string> ids;
    listStoredCalibrations("t1", ids);
    EXPECT_EQ(ids, (std::vector<std::string>{first, second, first}));
    JsonDocument current;
    ASSERT_TRUE(loadCalibration("t1", kCurrentCalibrationName, current));
    // The current calibration is the newest entry, so it is the repeated one and not the second.
    EXPECT_EQ(current["payload"]["calId"].GetString(), first);
}

TEST_F(HistoryStoreTest, KeepsTenAndPrunesOnlyAfterTheNewFileIsWritten) {
    // A different user in each round gives twelve different records. With ten kept, numbers 1 and
    // 2 go and 3 to 12 stay.
    for (int i = 0; i < 12; ++i) store("t2", turbidityDoc(1, ("u" + std::to_string(i)).c_str()));
    const QStringList files = historyFiles("t2");
    EXPECT_EQ(files.size(), 10);
    // The underscore is part of the pattern so that 10_, 11_ and 12_ do not count as numbers
    // starting with 1.
    EXPECT_TRUE(files.filter(QRegularExpression("^1_|^2_")).isEmpty());
    EXPECT_EQ(files.filter(QRegularExpression("^12_")).size(), 1);

    // Gaps and foreign files: the next number follows the highest, the others are ignored.
    writeFile("t3/calib_v3/3_" + std::string(40, 'a') + ".json", turbidityDoc(1));
    writeFile("t3/calib_v3/7_" + std::string(40, 'b') + ".json", turbidityDoc(1));
    // The prefix "x" is no number, so this file takes no part in numbering or listing. The highest
    // number is 7, the next store gets 8, and the list holds the three entries 3, 7 and 8.
    writeFile("t3/calib_v3/x_" + std::string(40, 'c') + ".json", turbidityDoc(1));
    const std::string id = store("t3", turbidityDoc(1));
    EXPECT_TRUE(exists("t3/calib_v3/8_" + id + ".json"));
    std::vector<std::string> ids;
    listStoredCalibrations("t3", ids);
    EXPECT_EQ(ids.size(), 3u);
}

// Eight stores stay below the ten files that are kept, so pruning cannot lower the count and each
// thread must leave one file behind. Each thread parses its own document, so only the store itself
// is shared.
TEST_F(HistoryStoreTest, ConcurrentStoresNeverShareANumber) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t] { store("t4", turbidityDoc(1, ("w" + std::to_string(t)).c_str())); });
    // The threads must be finished before the files are counted, and a std::thread destroyed while
    // still joinable would end the process.
    for (auto& t : threads) t.join();
    EXPECT_EQ(historyFiles("t4").size(), 8);
}

TEST_F(HistoryStoreTest, NamesAreMatchedExactly) {
    const std::string id = store("t5", turbidityDoc(1));
    JsonDocument d;
    // The first three names would match the stored file if the name were used as a wildcard
    // pattern. The others try a path, an id short of its first character, an empty name and
    // capital letters in place of lower-case hex.
    for (const std::string& name : {std::string("*"), std::string("?") + id.substr(1), id.substr(0, 39) + "[0-9a-f]",
                                    std::string("../t5/calib_v3/1"), id.substr(1), std::string(""),
                                    std::string(40, 'A')})
        EXPECT_FALSE(loadCalibration("t5", name, d)) << name;
    EXPECT_TRUE(loadCalibration("t5", id, d));
    // The sensor id is checked as well: "../t5" would lead back to the same directory, yet the
    // genuine id is not found through it.
    EXPECT_FALSE(loadCalibration("../t5", id, d));

    JsonDocument hostile = parsed(R"({"payloadType":"other","payload":{"calId":"../../escape"}})");
    // The calId becomes part of a file name, so one with path separators is refused.
    EXPECT_THROW(storeCalibration("t5", hostile), Poco::Exception);
    JsonDocument plain = parsed(R"({"payloadType":"other","payload":{"calId":"abc","x":1}})");
    storeCalibration("t5", plain);
    // The number is 2 because the turbidity record took 1 and the refused document used none up.
    EXPECT_TRUE(exists("t5/calib_v3/2_abc.json"));
    // Filed as it came, it is listed and loaded like any other, by its id and as the current one.
    JsonDocument back;
    ASSERT_TRUE(loadCalibration("t5", "abc", back));
    EXPECT_EQ(back["payload"]["x"].GetInt(), 1);
    ASSERT_TRUE(loadCalibration("t5", kCurrentCalibrationName, back));
    EXPECT_STREQ(back["payload"]["calId"].GetString(), "abc");
    JsonDocument missing = parsed(R"({"payloadType":"other","payload":{"x":1}})");
    // This payload type is stored under the calId it brings and none is made up for it, so leaving
    // calId out is an error.
    EXPECT_EQ(jsonError([&] { storeCalibration("t5", missing); }), "false");
}

TEST_F(HistoryStoreTest, PhDefaultAndHmkCalibrationsMaintainTheInitialOne) {
    // This is only the start of a document: it stops after a comma inside the payload. Each use
    // has to add at least one member and the two closing braces.
    const char* base = R"({"payloadType":"phCalibration","payloadVersion":"0.8.0","payload":{"completedAt":"2010-05-05T00:00:00Z",)";
    store("p1", std::string(base) + R"("bDefault":true}})");
    // Storing a default record does write the initial file, but the file's presence alone does not
    // count: hasInitialHmkCalibration still answers false below.
    EXPECT_TRUE(exists("p1/settings/initialHmkCal.json"));
    JsonDocument current;
    ASSERT_TRUE(loadCalibration("p1", kCurrentCalibrationName, current));
    EXPECT_FALSE(current["payload"].HasMember("bHmkActive"));  // a default record has no HMK state
    EXPECT_FALSE(hasInitialHmkCalibration("p1"));  // the default record is no HMK calibration

    const std::string hmk = std::string(base) +
        R"("bDefault":false,"bValid":true,"bHmkCal":true,"dSlope":-58,"dOffset":1,"nQuality":3,"measurements":[]}})";
    store("p2", hmk);
    EXPECT_TRUE(hasInitialHmkCalibration("p2"));
    const std::string firstInitial = readFile("p2/settings/initialHmkCal.json");
    // The slope differs from the first HMK calibration (-57 against -58), so an overwritten
    // initial file would show in the byte comparison that follows.
    store("p2", std::string(base) +
                    R"("bDefault":false,"bValid":true,"bHmkCal":true,"dSlope":-57,"dOffset":1,"nQuality":3,"measurements":[]}})");
    EXPECT_EQ(readFile("p2/settings/initialHmkCal.json"), firstInitial);
    JsonDocument initial;
    EXPECT_TRUE(loadCalibration("p2", kInitialHmkCalibrationName, initial));

    // The closing braces are left off so that the same text can be used once without bHmkCal and
    // once with it.
    const std::string plain = std::string(base) + R"("bDefault":false,"bValid":true,"dSlope":-57,"dOffset":1,"nQuality":3)";
    EXPECT_EQ(jsonError([&] {
                  JsonDocument d = parsed(plain + "}}");
                  storeCalibration("p2", d);
              }),
              "false");  // a valid calibration must say whether it is an HMK one
    store("p2", plain + R"(,"bHmkCal":false}})");
    ASSERT_TRUE(loadCalibration("p2", kCurrentCalibrationName, current));
    // The newest record says bHmkCal false, yet bHmkActive is true: p2 already has its initial HMK
    // calibration from the earlier stores.
    EXPECT_TRUE(current["payload"]["bHmkActive"].GetBool());
}

TEST_F(HistoryStoreTest, OxygenCalibrationMustMatchTheFittedCap) {
    FakeSensor& s = addSensor("o1", 3, 0x7001);
    s.cap.capSerial = "CAP1";
    // This is a printf format whose one %s takes the cap serial, so the text must hold no other
    // percent sign and must fit the buffer of 512 with the serial filled in.
    const char* doc = R"({"payloadType":"lyrCalibration","payload":{"completedAt":"2010-05-05T00:00:00Z","bValid":true,
        "dSlopeAdjust":0.95,"capName":"Optical Oxygen Cap","capSerial":"%s","measurements":[],"userName":"u"}})";
    char text[512];
    std::snprintf(text, sizeof text, doc, "OTHER");
    JsonDocument wrong = parsed(text);
    EXPECT_EQ(jsonError([&] { storeCalibration("o1", wrong); }), "wrong cap data");
    // The cap is compared before anything is written, so a refusal does not even create the
    // history directory.
    EXPECT_FALSE(exists("o1/calib_v3"));

    std::snprintf(text, sizeof text, doc, "CAP1");
    store("o1", text);
    JsonDocument runtime;
    runtimeSettingsJson("o1", runtime);
    // The slope adjustment passes through single precision: 0.95 is held as the nearest float,
    // which prints as 0.949999988079071. The t90 of 30.0 is the default, since no settings were
    // stored.
    EXPECT_EQ(toCompactJson(runtime),
              R"({"capName":"Optical Oxygen Cap","capSerial":"CAP1","slopeAdjust":0.949999988079071,"t90":30.0,)"
              R"("salinityProvidingSensor":""})");

    // After a restart the slope adjustment comes back from the current calibration.
    resetRuntimeSettingsCache();
    runtimeSettingsJson("o1", runtime);
    EXPECT_DOUBLE_EQ(runtime["slopeAdjust"].GetDouble(), 0.949999988079071);
    // The stored calibration belongs to CAP1. With another cap fitted its slope adjustment no
    // longer applies and 1.0 is reported, without a cache reset in between.
    s.cap.capSerial = "CAP2";
    runtimeSettingsJson("o1", runtime);
    EXPECT_DOUBLE_EQ(runtime["slopeAdjust"].GetDouble(), 1.0);
}

using RuntimeSettingsTest = HistoryStoreTest;

TEST_F(RuntimeSettingsTest, BodProbeCapCodesAreCheckedAndPersisted) {
    addSensor("b1", 7, 30593);
    JsonDocument d;
    runtimeSettingsJson("b1", d);
    EXPECT_EQ(toCompactJson(d), std::string(R"({"capName":"Ralvix","capSerial":"24H100200","capCoeffs":")") +
                                    std::string(kDefaultRalvixCapCode) + R"(","salinityProvidingSensor":""})");
    std::string bad = std::string(kDefaultRalvixCapCode);
    // Changing only the last character keeps the length, so the refusal has to come from the
    // content of the code.
    bad.back() = '1';
    EXPECT_EQ(jsonError([&] { storeRuntimeSettings("b1", parsed("{\"capCoeffs\":\"" + bad + "\"}")); }),
              "invalid capCoeffs");
    EXPECT_FALSE(exists("b1/settings/runtimeSettings.json"));
    // A request without capCoeffs is refused even though its other member is a known one.
    EXPECT_EQ(jsonError([&] { storeRuntimeSettings("b1", parsed(R"({"salinityProvidingSensor":"x"})")); }), "false");

    storeRuntimeSettings("b1", parsed(std::string("{\"capCoeffs\":\"") + std::string(kDefaultRalvixCapCode) + "\"}"));
    // The cache was filled by the read above with this same code, so there is no change to write
    // and no file appears.
    EXPECT_FALSE(exists("b1/settings/runtimeSettings.json"));  // the code equals the cached one
    addSensor("k1", 7, 10113);
    storeRuntimeSettings("k1", parsed(R"({"capCoeffs":"RalVIK Black","salinityProvidingSensor":"c1"})"));
    // Name and serial are derived from the code: "RalVIK Black" gives the name "RalVIK" and an
    // empty serial.
    EXPECT_EQ(readFile("k1/settings/runtimeSettings.json"),
              "{\n    \"capName\": \"RalVIK\",\n    \"capSerial\": \"\",\n    \"capCoeffs\": \"RalVIK Black\",\n"
              "    \"salinityProvidingSensor\": \"c1\"\n}");
    resetRuntimeSettingsCache();
    runtimeSettingsJson("k1", d);
    EXPECT_STREQ(d["capCoeffs"].GetString(), "RalVIK Black");
    // After a restart the cap code comes back from the file, but the salinity sensor starts out
    // empty although the file names one.
    EXPECT_STREQ(d["salinityProvidingSensor"].GetString(), "");
    // Cap code names are compared with case, so the lower-case spelling is unknown.
    EXPECT_EQ(jsonError([&] { storeRuntimeSettings("k1", parsed(R"({"capCoeffs":"ralvik black"})")); }),
              "invalid capCoeffs");
}

// Settings read for one cap are refused onto another; settings that name no cap are the fitted one's.
TEST_F(RuntimeSettingsTest, OxygenSettingsNamingAnotherCapAreRefused) {
    addSensor("o3", 3, 0x7001).cap.capSerial = "CAP-NEW";
    storeRuntimeSettings("o3", parsed(R"({"slopeAdjust":0.97,"t90":45,"capSerial":"CAP-NEW"})"));
    EXPECT_EQ(jsonError([&] { storeRuntimeSettings("o3", parsed(R"({"slopeAdjust":1.05,"t90":60,"capSerial":"CAP-OLD"})")); }),
              "wrong cap data");
    // An empty serial counts as naming no cap. The values read back are these and not the 1.05 and
    // 60 of the refused request.
    storeRuntimeSettings("o3", parsed(R"({"slopeAdjust":1.0,"t90":180,"capSerial":""})"));
    JsonDocument d;
    runtimeSettingsJson("o3", d);
    EXPECT_NE(toCompactJson(d).find(R"("slopeAdjust":1.0,"t90":180.0)"), std::string::npos) << toCompactJson(d);
}

TEST_F(RuntimeSettingsTest, OxygenValuesAreHeldInSinglePrecision) {
    addSensor("o2", 3, 0x7001);
    storeRuntimeSettings("o2", parsed(R"({"slopeAdjust":0.95,"t90":20})"));
    JsonDocument d;
    runtimeSettingsJson("o2", d);
    // Whole numbers come back as floating point, so a t90 given as 20 is written as 20.0.
    EXPECT_EQ(toCompactJson(d).find(R"("slopeAdjust":0.949999988079071,"t90":20.0)") != std::string::npos, true);
    EXPECT_EQ(jsonError([&] { storeRuntimeSettings("o2", parsed(R"({"slopeAdjust":"1","t90":20})")); }), "IsNumber()");
}

// Each block ends the object's life before the next one is made, so a later object can only know
// what the file holds.
TEST_F(StoreTest, CalculationDefaultSurvivesARestart) {
    {
        CalculationDefault fresh(dataDir());
        EXPECT_FALSE(fresh.hasDefaultValues());
        EXPECT_DOUBLE_EQ(fresh.getTemperatureInCelsius(), 25.0);
        // Setting the built-in 25.0 still counts as a change while no value is stored: the file is
        // written and hasDefaultValues turns true.
        EXPECT_TRUE(fresh.setTemperatureInCelsius(25.0));
        EXPECT_TRUE(fresh.hasDefaultValues());
    }
    EXPECT_EQ(readFile("calculation/calculation_defaults.json"), "{\n    \"temperatureInCelsius\": 25.0\n}");
    {
        CalculationDefault again(dataDir());
        EXPECT_TRUE(again.hasDefaultValues());
        again.setTemperatureInCelsius(21.5);
        // The file is changed behind the object's back. The object compares the next value with
        // its own 21.5, sees no change and leaves the 3 in the file, which the new object below
        // then reads.
        writeFile("calculation/calculation_defaults.json", "{\"temperatureInCelsius\": 3}");
        again.setTemperatureInCelsius(21.5);  // unchanged: not written again
    }
    EXPECT_DOUBLE_EQ(CalculationDefault(dataDir()).getTemperatureInCelsius(), 3.0);

    // A member of the wrong type is passed over and the object stays on its default, while a
    // document that is not an object raises in the constructor.
    writeFile("calculation/calculation_defaults.json", R"({"temperatureInCelsius":"20"})");
    EXPECT_FALSE(CalculationDefault(dataDir()).hasDefaultValues());
    writeFile("calculation/calculation_defaults.json", "[20]");
    EXPECT_EQ(jsonError([&] { CalculationDefault broken(dataDir()); }), "IsObject()");

    writeFile("calculation/calculation_defaults.json", "{}");
    CalculationDefault nan(dataDir());
    // JSON has no NaN, so the value is written as null.
    nan.setTemperatureInCelsius(std::nan(""));
    EXPECT_EQ(readFile("calculation/calculation_defaults.json"), "{\n    \"temperatureInCelsius\": null\n}");
}
