/*
 * Checks how settings files are written, read and refused, together with the JSON helpers for
 * copying names, filtering and merging members. Documents are parsed from short texts, passed
 * through the file functions and compared byte for byte or in compact form. The file tests share
 * one data directory per fixture, in which a sensor's files lie under its id, so the id checks
 * decide what can be reached. One test forks a child process that is killed while it writes.
 */
#include "StoreTestSupport.h"
#include <cmath>
#include <set>

#include "store/SensorDataDirectory.h"
#include "store/SensorSettingsFiles.h"

#include <Poco/Exception.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace sensorstore;

using JsonFilesTest = StoreTest;

TEST_F(JsonFilesTest, WrittenFileIsPrettyAndReadsBackByteIdentical) {
    JsonDocument d = parsed(R"({"sensorName":"pool","isOnDefault":false,"t90":20.0,"list":[1,2]})");
    writeSensorJsonFile("1105-ABC1", d);
    const std::string first = readFile("1105-ABC1/settings/settings.json");
    // Indentation is four spaces, members keep their order and 20.0 stays a floating-point number.
    // Only so can a file that is read and written again come out identical.
    EXPECT_EQ(first,
              "{\n    \"sensorName\": \"pool\",\n    \"isOnDefault\": false,\n    \"t90\": 20.0,\n"
              "    \"list\": [\n        1,\n        2\n    ]\n}");
    JsonDocument back;
    ASSERT_TRUE(readSensorJsonFile("1105-ABC1", back));
    writeSensorJsonFile("1105-ABC1", back);
    EXPECT_EQ(readFile("1105-ABC1/settings/settings.json"), first);

    writeSensorJsonFile("1105-ABC1", d, kInitialHmkFileName);
    EXPECT_TRUE(exists("1105-ABC1/settings/initialHmkCal.json"));
    EXPECT_FALSE(exists("1105-ABC1/calib_v3"));
}

TEST_F(JsonFilesTest, UnreadableFilesLeaveTheDocumentAlone) {
    JsonDocument d;
    EXPECT_FALSE(readSensorJsonFile("never", d));
    EXPECT_TRUE(d.IsNull());
    d.SetObject();
    // In turn: no value, two values, a trailing comma and an array left open. The object set
    // before the loop must survive each of them.
    for (const char* text : {"", "{}{}", "{\"a\":1,}", "[1"}) {
        writeFile("x/settings/settings.json", text);
        EXPECT_FALSE(readSensorJsonFile("x", d)) << text;
        EXPECT_TRUE(d.IsObject());
    }
}

TEST_F(JsonFilesTest, HostileSensorIdsAreRefused) {
    // The id becomes a directory name, so separators, blanks, wildcards and non-ASCII letters are
    // refused, as are "." and "..". Three dots are an ordinary name and pass.
    for (const char* id : {"", ".", "..", "../etc", "a/b", "a b", "a\\b", "*", "ü"}) {
        EXPECT_FALSE(isValidSensorId(id)) << id;
        JsonDocument d = parsed("{}");
        EXPECT_FALSE(readSensorJsonFile(id, d)) << id;
        // Reading reports a bad id by returning false, while writing raises, so a caller cannot
        // take a lost write for a stored one.
        EXPECT_THROW(writeSensorJsonFile(id, d), Poco::InvalidArgumentException) << id;
    }
    for (const char* id : {"1105-ABC1", "a.b_c-D", "..."}) EXPECT_TRUE(isValidSensorId(id)) << id;
}

TEST_F(JsonFilesTest, WriteThatCannotCreateItsFileRaises) {
    // A directory already stands where the file should go, so the write must fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dataDir() + "/s1/settings/blocked.json")));
    try {
        writeSensorJsonFile("s1", parsed(R"({"a":2})"), "blocked.json");
        ADD_FAILURE() << "no exception";
    } catch (const Poco::Exception& e) {
        EXPECT_EQ(e.message(), "Failed to open file for writing");
    }
}

// A writer killed at any moment leaves either the old or the new file, never a cut one.
TEST_F(JsonFilesTest, KilledWriterLeavesACompleteFile) {
    JsonDocument big;
    big.SetObject();
    JsonValue list(rapidjson::kArrayType);
    // The long list makes a write take long enough for a kill to have a chance of landing inside
    // it.
    for (int i = 0; i < 20000; ++i) list.PushBack(JsonValue(i), big.GetAllocator());
    big.AddMember("list", list, big.GetAllocator());
    // A complete old file must exist before the first round, as that child may be killed before
    // its first write is done.
    writeSensorJsonFile("k1", parsed(R"({"generation":0})"));
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        // A failed fork gives -1, and kill with -1 would signal every process it may reach, so the
        // test has to stop here.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed and so does not run on into the rest of the test.
            for (;;) writeSensorJsonFile("k1", big);
        }
        // The delay grows from 3000 to 14900 microseconds over the eight rounds, so the kill falls
        // at different points of a write.
        usleep(static_cast<useconds_t>(3000 + round * 1700));
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and leaves no zombie
        // behind.
        waitpid(child, nullptr, 0);
        JsonDocument d;
        ASSERT_TRUE(readSensorJsonFile("k1", d)) << "round " << round;
        EXPECT_TRUE(d.HasMember("generation") || d["list"].Size() == 20000u);
    }
}

TEST_F(JsonFilesTest, SensorNameMovesBetweenDocuments) {
    JsonDocument target = parsed(R"({"sensorName":"","x":1})");
    // A source without a name leaves the target as it is. Otherwise an existing name is replaced
    // in its place, and a missing one is added at the end.
    copySensorName(target, parsed(R"({"other":1})"));
    EXPECT_STREQ(target["sensorName"].GetString(), "");
    copySensorName(target, parsed(R"({"sensorName":"tank"})"));
    EXPECT_EQ(toCompactJson(target), R"({"sensorName":"tank","x":1})");
    JsonDocument noName = parsed(R"({"x":1})");
    copySensorName(noName, parsed(R"({"sensorName":"tank"})"));
    EXPECT_EQ(toCompactJson(noName), R"({"x":1,"sensorName":"tank"})");
    EXPECT_EQ(jsonError([&] { copySensorName(noName, parsed("[]")); }), "IsObject()");

    writeFile("s/settings/settings.json", "[1]");
    JsonDocument view;
    EXPECT_EQ(jsonError([&] { orpSettingsJson("s", view); }), "IsObject()");
}

TEST(JsonSupportTest, KeepAndMergeFollowTheMemberRules) {
    JsonDocument d = parsed(R"({"x":1,"a":2,"y":3,"b":4})");
    keepOnlyMembers(d, std::set<std::string>{"a", "b"});
    // Removing a member moves the last one into the gap, so order is not kept: taking x out of x,
    // a, y, b gives b, a, y, and dropping y leaves b, a.
    EXPECT_EQ(toCompactJson(d), R"({"b":4,"a":2})");

    JsonDocument target = parsed(R"({"A":{"p":1},"B":2})");
    // Where both sides hold an object the two are merged, as for A. In other cases the source
    // wins, as for B, and new members are added.
    mergeJsonObjects(target, parsed(R"({"A":{"q":3},"B":{"r":4},"C":5})"), target.GetAllocator());
    EXPECT_EQ(toCompactJson(target), R"({"A":{"p":1,"q":3},"B":{"r":4},"C":5})");
}

TEST(JsonSupportTest, NonFiniteNumbersBecomeNull) {
    JsonDocument d;
    d.SetObject();
    jsonAdd(d, "nan", jsonNumberOrNull(std::nan("")), d.GetAllocator());
    jsonAdd(d, "inf", jsonNumberOrNull(HUGE_VAL), d.GetAllocator());
    jsonAdd(d, "v", jsonNumberOrNull(-58.29999923706055), d.GetAllocator());
    EXPECT_EQ(toCompactJson(d), R"({"nan":null,"inf":null,"v":-58.29999923706055})");
}

TEST_F(JsonFilesTest, EveryAccessCreatesAMissingDataDirectory) {
    const std::string path = dataDir() + "/app/korvane-probelinkd";
    // The trailing slash is dropped from the path reported later, and both missing levels are
    // created.
    setSensorManagerDataDirectory(path + "/");
    EXPECT_TRUE(prepareSensorManagerDataDirectory());
    EXPECT_TRUE(QDir(QString::fromStdString(path)).exists());
    EXPECT_TRUE(prepareSensorManagerDataDirectory());
    // Removed while the process runs: the next access makes it again.
    ASSERT_TRUE(QDir(QString::fromStdString(path)).removeRecursively());
    // The getter itself creates the directory, so a caller can use the returned path at once.
    EXPECT_EQ(sensorManagerDataDirectory(), path);
    EXPECT_TRUE(QDir(QString::fromStdString(path)).exists());
}
