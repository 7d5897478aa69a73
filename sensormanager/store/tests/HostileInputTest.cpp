// What the store does with input no real client sends: nesting without end, dates the sensors
// cannot hold, temperatures that cannot be, and a calibration history that only grows.
#include "StoreTestSupport.h"

#include "store/CalculationDefault.h"
#include "store/JsonParser.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorNeeds.h"
#include "store/SensorTime.h"

#include <Poco/Exception.h>

#include <QDir>

using namespace sensorstore;

namespace {

// nested(2) gives "[[]]": depth arrays inside one another, the innermost empty.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// The limit itself is still accepted and one level more is refused. The termination code shows
// that the parser was stopped on purpose and did not trip over bad syntax.
TEST(JsonParser, RefusesNestingBeyondItsLimitWithoutRecursion) {
    JsonDocument d;
    ASSERT_TRUE(parseJson(nested(kMaxJsonDepth), d));
    EXPECT_TRUE(d.IsArray());
    const std::string deep = nested(kMaxJsonDepth + 1);
    EXPECT_EQ(parseJsonText(deep.data(), deep.size(), d).Code(), rapidjson::kParseErrorTermination);
    // The document still holds the array from the parse before, so callers can go on using their
    // old value after a failure.
    EXPECT_TRUE(d.IsArray()) << "a failed parse leaves the document";
    // Far deeper than any stack holds: refused, not followed.
    const std::string hostile = R"({"payload":)" + nested(150000) + "}";
    EXPECT_FALSE(parseJson(hostile, d));
    // Nothing is ever closed here, so the refusal must not depend on reaching a closing bracket.
    const std::string unclosed(300000, '[');
    EXPECT_FALSE(parseJson(unclosed, d));
    // Otherwise as strict as before: one value, a byte-order mark allowed.
    EXPECT_FALSE(parseJson("{} {}", d));
    EXPECT_FALSE(parseJson("", d));
    // The three bytes EF BB BF are the UTF-8 byte-order mark; they are skipped and do not show up
    // in the document.
    ASSERT_TRUE(parseJson("\xEF\xBB\xBF{\"a\":[1,{\"b\":\"c\"}]}", d));
    EXPECT_EQ(toCompactJson(d), R"({"a":[1,{"b":"c"}]})");
}

TEST_F(StoreTest, StoredDocumentsGoThroughTheSameParser) {
    // The object around the arrays adds one level, which makes 100001 in total.
    writeFile("deep.json", R"({"a":)" + nested(100000) + "}");
    JsonDocument d;
    EXPECT_FALSE(readJsonFile(dataDir() + "/deep.json", d));
    addSensor("p1", 1, 0x1105);
    // The settings call must come back without raising, whatever it finds in this file; its answer
    // is not the point here.
    writeFile("p1/settings/settings.json", nested(5000));
    SensorNeeds needs;
    std::string out;
    needs.GetSettings("p1", "phSettings", "json", out);  // the broken file is passed over
}

// Times are whole seconds in 32 bits without sign. 2003-01-01T00:00:00Z is 86400, so second 0
// would be a day earlier, but the accepted range starts only at 86400 and ends at 4294967295.
TEST(SensorTime, HoldsExactlyTheInstantsOfItsRecordAndRefusesOthers) {
    struct Case {
        const char* text;
        // Values from 0 up are the exact number expected; -2 marks a time that is accepted and
        // only has to survive the way to text and back.
        long long seconds;  // -1: refused
    } cases[] = {
        {"2003-01-01T00:00:00Z", 86400},
        {"2003-01-01T01:00:00+01:00", 86400},
        {"2139-02-06T06:28:15Z", 4294967295LL},
        {"2024-02-29T12:30:45Z", -2},  // inside: read back as written
        {"2026-03-01T10:00:00.250-12:00", -2},
        {"2002-12-31T23:59:59Z", -1},
        {"2003-01-01T00:30:00+01:00", -1},
        {"2139-02-06T06:28:16Z", -1},
        {"2140-01-01T00:00:00Z", -1},
        {"1999-06-15T00:00:00Z", -1},
        {"0000-00-00T00:00:00Z", -1},
        {"2024-00-10T00:00:00Z", -1},
        {"2024-02-30T00:00:00Z", -1},
        {"2024-05-01T24:00:00Z", -1},
        {"2024-05-01", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The offset is applied before the range is checked: 2003-01-01T00:30:00+01:00 is 23:30
        // UTC on the day before and is refused, though its written date looks valid.
        EXPECT_EQ(isSensorTime(c.text), c.seconds != -1);
        if (c.seconds == -1) {
            EXPECT_THROW(sensorTimeFromIso8601(c.text), Poco::Exception);
            continue;
        }
        const uint32_t time = sensorTimeFromIso8601(c.text);
        if (c.seconds >= 0) { EXPECT_EQ(time, static_cast<uint32_t>(c.seconds)); }
        // Numbers are compared and not texts, because the row with .250 loses its fraction and the
        // offset row need not come back in its own spelling.
        if (c.seconds == -2) { EXPECT_EQ(sensorTimeFromIso8601(sensorTimeToIso8601(time)), time); }
    }
    EXPECT_EQ(sensorTimeToIso8601(sensorTimeFromIso8601("2024-02-29T12:30:45Z")), "2024-02-29T12:30:45Z");
    EXPECT_EQ(sensorTimeToIso8601(4294967295u), "2139-02-06T06:28:15Z");
}

TEST_F(StoreTest, ADefaultTemperatureThatCannotBeIsNotLoaded) {
    // 1.8e308 is larger than a double can hold, -300 lies below absolute zero and 131 is above the
    // accepted range. Each leaves the object on 25.0 as if nothing were stored; -25 afterwards
    // shows that a negative value as such is fine.
    for (const char* stored : {"1.8e308", "-300", "131"}) {
        writeFile("calculation/calculation_defaults.json", std::string(R"({"temperatureInCelsius":)") + stored + "}");
        CalculationDefault defaults(dataDir());
        EXPECT_FALSE(defaults.hasDefaultValues()) << stored;
        EXPECT_DOUBLE_EQ(defaults.getTemperatureInCelsius(), 25.0) << stored;
    }
    writeFile("calculation/calculation_defaults.json", R"({"temperatureInCelsius":-25})");
    EXPECT_TRUE(CalculationDefault(dataDir()).hasDefaultValues());
}

TEST_F(StoreTest, SideFilesFollowTheCalibrationsTheSensorHolds) {
    addSensor("p1", 1, 0x1105);
    writeFile("p1/settings/Cal_note.txt", "kept: not a side file");
    SensorNeeds needs;
    // Fourteen writes against a history of ten: the four oldest records fall out, and their side
    // files must go with them. Each day gives a record of its own.
    for (int day = 1; day <= 14; ++day) {
        const std::string date = "2010-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        ASSERT_TRUE(needs.WriteCalibration("p1", R"({"payloadType":"phCalibration","payload":{"completedAt":")" + date +
                                                     R"(T00:00:00Z","bDefault":false,"bValid":true,"bHmkCal":false,)"
                                                     R"("dSlope":-58,"dOffset":1,"nQuality":3}})"));
    }
    std::vector<std::string> ids;
    needs.ListCalibrations("p1", ids);
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_TRUE(exists("p1/settings/Cal_note.txt"));
    // The pattern leaves out Cal_note.txt, which shares the prefix but not the ending.
    const QStringList sideFiles =
        QDir(QString::fromStdString(dataDir() + "/p1/settings")).entryList({"Cal_*.json"}, QDir::Files);
    EXPECT_EQ(sideFiles.size(), 10);
    for (const auto& id : ids) EXPECT_TRUE(exists("p1/settings/Cal_" + id + ".json")) << id;

    // A history that cannot be read back after a write prunes nothing, the new side file included.
    port->sensors["p1"].historyReadable = false;
    // The write itself still succeeds. Without a readable history it is unknown which side files
    // are still needed, so the ten old ones stay and the new one makes eleven.
    ASSERT_TRUE(needs.WriteCalibration("p1", R"({"payloadType":"phCalibration","payload":{"completedAt":")"
                                             R"(2010-06-01T00:00:00Z","bDefault":false,"bValid":true,"bHmkCal":false,)"
                                             R"("dSlope":-58,"dOffset":1,"nQuality":3}})"));
    EXPECT_EQ(QDir(QString::fromStdString(dataDir() + "/p1/settings")).entryList({"Cal_*.json"}, QDir::Files).size(), 11);
    for (const auto& id : ids) EXPECT_TRUE(exists("p1/settings/Cal_" + id + ".json")) << id;
}
