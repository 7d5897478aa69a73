#include "o2calibration/SavedRuntimeSettingsStore.h"

#include "UnreadableKeptRecords.h"

#include "sensors/SensorConversions.h"

#include "dto/RuntimeRecords.h"

#include <google/protobuf/util/message_differencer.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <chrono>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace korvane::o2cal {
namespace {

namespace dto = tessaro::vex::dto;

KeptO2Calibration record(double slopeAdjust, double t90, const std::string& capSerial = "C-1") {
    KeptO2Calibration kept;
    auto& settings = *kept.mutable_settings();
    settings.set_slope(slopeAdjust);
    settings.set_t90(t90);
    settings.set_cap_name("Cap");
    settings.set_cap_serial(capSerial);
    kept.set_calibration_in_force("cal-1");
    return kept;
}

std::string fileOf(const QTemporaryDir& root, const std::string& sensorId) {
    return root.path().toStdString() + "/" + QByteArray::fromStdString(sensorId).toHex().toStdString() + ".json";
}

// Any sensor id, one a request could make up included, is a file inside the directory, and
// what is kept is read back as it was written until it is removed.
TEST(SavedRuntimeSettingsStore, KeepsOneRecordPerSensorInsideItsDirectoryUntilRemoved) {
    QTemporaryDir root;
    const std::string dir = root.path().toStdString() + "/restore";
    SavedRuntimeSettingsStore store(dir);
    const std::vector<std::string> ids = {"7001-SIMB1", "../../escape", "a/b\\c d"};
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(store.save(ids[i], record(0.98 + 0.01 * i, 30.0)), "");
    ASSERT_EQ(store.save(ids[0], record(0.98545, 30.0)), "");
    auto kept = store.sensors();
    std::sort(kept.begin(), kept.end());
    auto expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"restore"});
    const auto first = store.load(ids[0]);
    ASSERT_EQ(first.found, SavedRuntimeSettingsStore::Found::Record);
    EXPECT_DOUBLE_EQ(first.record.settings().slope(), 0.98545);
    store.remove(ids[0]);
    EXPECT_EQ(store.load(ids[0]).found, SavedRuntimeSettingsStore::Found::Nothing);
    EXPECT_EQ(store.sensors().size(), 2u);
}

// An unanswered write is dated on the steady clock by the save that noted it, whatever its text
// says; noted again with the same text, it keeps its first date. A record an earlier process
// saved is dated no sooner than the store's making, and one without an unanswered write as well.
TEST(SavedRuntimeSettingsStore, DatesAnUnansweredWriteBySaveOnTheSteadyClock) {
    using std::chrono::steady_clock;
    QTemporaryDir root;
    const std::string dir = root.path().toStdString() + "/restore";
    SavedRuntimeSettingsStore store(dir);
    const auto made = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    KeptO2Calibration noted = record(1.0, 180.0);
    // A time an hour back, as a wall clock set forward since would make it.
    noted.set_unanswered_write_at("2020-01-01T00:00:00.000Z");
    const auto before = steady_clock::now();
    ASSERT_EQ(store.save("S1", noted), "");
    const auto savedBy = store.unansweredWriteBy("S1");
    EXPECT_GE(savedBy, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(store.save("S1", noted), "");
    EXPECT_EQ(store.unansweredWriteBy("S1"), savedBy);

    SavedRuntimeSettingsStore restarted(dir);
    EXPECT_GT(restarted.unansweredWriteBy("S1"), savedBy);
    ASSERT_EQ(store.save("S1", record(1.0, 180.0)), "");
    EXPECT_LE(store.unansweredWriteBy("S1"), made);
    store.remove("S1");
    EXPECT_LE(store.unansweredWriteBy("S1"), made);
}

// Every field at its edges reads back as it was written, the settings as the sensor's record
// has them too: an empty cap, a slope or t90 of 0, optional texts present but empty, a
// calibration in force that is empty, and a kept result.
TEST(SavedRuntimeSettingsStore, EveryRecordWrittenReadsBackEqual) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    std::vector<KeptO2Calibration> records;
    {
        KeptO2Calibration empty;
        empty.mutable_settings()->set_slope(0.0);
        empty.mutable_settings()->set_t90(0.0);
        empty.mutable_settings()->set_cap_name("");
        empty.mutable_settings()->set_cap_serial("");
        empty.set_calibration_in_force("");
        records.push_back(empty);
    }
    {
        KeptO2Calibration extreme = record(std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                           "Kappe \"7\" \\ ü");
        extreme.mutable_settings()->set_salinity_providing_sensor("");
        extreme.mutable_settings()->set_salinity_adjustment_state("manual");
        extreme.mutable_settings()->set_salinity_adjustment(0.0);
        records.push_back(extreme);
    }
    {
        KeptO2Calibration withResult = record(-0.0, 1.0 / 3.0);
        withResult.clear_calibration_in_force();
        withResult.mutable_result()->set_device_id("7001-O1");
        withResult.mutable_result()->mutable_header()->set_itemuuid("{00000000-0000-4000-8000-000000000009}");
        records.push_back(withResult);
    }
    for (const auto& written : records) {
        ASSERT_EQ(store.save("S1", written), "");
        const auto read = store.load("S1");
        ASSERT_EQ(read.found, SavedRuntimeSettingsStore::Found::Record) << read.why;
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(read.record, written))
            << read.record.DebugString() << "\nwritten:\n" << written.DebugString();
        EXPECT_EQ(read.record.has_calibration_in_force(), written.has_calibration_in_force());
        // The settings as the sensor's record has them: every field, present ones included.
        const auto back = core::lib::measurement::vex::toLyrRuntimeSettingsDto(read.record.settings());
        const auto sent = core::lib::measurement::vex::toLyrRuntimeSettingsDto(written.settings());
        EXPECT_EQ(back.slopeAdjust, sent.slopeAdjust);
        EXPECT_EQ(back.t90, sent.t90);
        EXPECT_EQ(back.capName, sent.capName);
        EXPECT_EQ(back.capSerial, sent.capSerial);
        EXPECT_EQ(back.salinityProvidingSensor, sent.salinityProvidingSensor);
        EXPECT_EQ(back.salinityAdjustmentState, sent.salinityAdjustmentState);
        EXPECT_EQ(back.salinityAdjustment, sent.salinityAdjustment);
    }
}

// A record whose text would lose bytes (a cap name that is no UTF-8) is refused, not kept
// changed, and what was kept before stays.
TEST(SavedRuntimeSettingsStore, RefusesARecordItCannotWriteWhole) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    ASSERT_EQ(store.save("S1", record(0.98, 30.0)), "");
    KeptO2Calibration odd = record(1.0, 180.0);
    odd.mutable_settings()->set_cap_name(std::string("Cap \xff\xfe", 6));
    EXPECT_NE(store.save("S1", odd), "");
    const auto read = store.load("S1");
    ASSERT_EQ(read.found, SavedRuntimeSettingsStore::Found::Record);
    EXPECT_DOUBLE_EQ(read.record.settings().slope(), 0.98);
}

// A record a cut left half written is unreadable, not none; one of an earlier release (the
// sensor's settings record alone) is read with no calibration in force noted.
TEST(SavedRuntimeSettingsStore, TellsAnUnreadableRecordAndReadsOneOfAnEarlierRelease) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    ASSERT_EQ(store.save("S1", record(1.02, 45.0)), "");
    QFile file(QString::fromStdString(fileOf(root, "S1")));
    const QByteArray whole = [&] {
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        return text;
    }();
    for (const int length : {0, 1, whole.size() / 2, whole.size() - 2}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(whole.left(length));
        file.close();
        const auto read = store.load("S1");
        EXPECT_EQ(read.found, SavedRuntimeSettingsStore::Found::Unreadable) << length;
        EXPECT_FALSE(read.why.empty());
    }
    // Kept aside twice: each copy under its own name, with the bytes it had; the record stays.
    EXPECT_EQ(store.keepAside("S1"), "");
    ASSERT_EQ(store.save("S2", record(1.0, 60.0)), "");
    QFile::remove(QString::fromStdString(fileOf(root, "S1")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(5));
    file.close();
    EXPECT_EQ(store.keepAside("S1"), "");
    EXPECT_EQ(store.load("S1").found, SavedRuntimeSettingsStore::Found::Unreadable);
    const auto aside = [&](int copy) {
        QFile kept(QString::fromStdString(fileOf(root, "S1") + ".set-aside" + (copy == 1 ? std::string() : "." + std::to_string(copy))));
        return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(aside(1), whole.left(whole.size() - 2));
    EXPECT_EQ(aside(2), whole.left(5));
    EXPECT_EQ(store.sensors(), (std::vector<std::string>{"S1", "S2"}));
    store.remove("S1");
    store.remove("S2");
    EXPECT_TRUE(store.sensors().empty());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"payloadType": "lyrRuntimeSettings", "payloadVersion": "0.0.1",
                   "payload": {"capName": "Cap", "capSerial": "C-1", "slopeAdjust": 0.97, "t90": 60}})");
    file.close();
    const auto earlier = store.load("S1");
    ASSERT_EQ(earlier.found, SavedRuntimeSettingsStore::Found::Record) << earlier.why;
    EXPECT_DOUBLE_EQ(earlier.record.settings().slope(), 0.97);
    EXPECT_DOUBLE_EQ(earlier.record.settings().t90(), 60.0);
    EXPECT_FALSE(earlier.record.has_calibration_in_force());
}

// Either form of a record, from this release or an earlier one, is strict JSON in UTF-8: bytes
// that are no UTF-8 (a cap name "\xFF\xFE") are refused with the reason, and a leading UTF-8
// byte-order mark (an editor's) is read past.
TEST(SavedRuntimeSettingsStore, RefusesBytesThatAreNoUtf8AndReadsPastAByteOrderMarkInEitherForm) {
    const std::string bom = "\xEF\xBB\xBF";
    const auto earlier = [](const std::string& capSerial) {
        return R"({"payloadType": "lyrRuntimeSettings", "payloadVersion": "0.0.1", "payload": {"capName": "Cap", )"
               R"("capSerial": ")" + capSerial + R"(", "slopeAdjust": 0.97, "t90": 60}})";
    };
    const auto current = [](const std::string& capSerial) {
        return R"({"settings": {"slope": 0.97, "t90": 60, "cap_name": "Cap", "cap_serial": ")" + capSerial + R"("}})";
    };
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"earlier form", earlier("C-1"), true},
        {"earlier form after a byte-order mark", bom + earlier("C-1"), true},
        {"earlier form with a cap serial that is no UTF-8", earlier("\xFF\xFE"), false},
        {"current form", current("C-1"), true},
        {"current form after a byte-order mark", bom + current("C-1"), true},
        {"current form with a cap serial that is no UTF-8", current("\xFF\xFE"), false},
    };
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    for (const auto& c : cases) {
        QFile file(QString::fromStdString(fileOf(root, "S1")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.c_str(), static_cast<qint64>(c.text.size()));
        file.close();
        const auto read = store.load("S1");
        if (c.reads) {
            ASSERT_EQ(read.found, SavedRuntimeSettingsStore::Found::Record) << c.name << ": " << read.detail;
            EXPECT_EQ(read.record.settings().cap_serial(), "C-1") << c.name;
            EXPECT_DOUBLE_EQ(read.record.settings().slope(), 0.97) << c.name;
        } else {
            EXPECT_EQ(read.found, SavedRuntimeSettingsStore::Found::Unreadable) << c.name;
            EXPECT_EQ(read.why, "its record is damaged") << c.name;
            EXPECT_NE(read.detail.find("Invalid encoding in string."), std::string::npos) << c.name << ": " << read.detail;
        }
    }
}

// A record that does not read is logged once, not at every look (the restorer looks each
// second); another one at the same path is logged again.
TEST(SavedRuntimeSettingsStore, LogsAnUnreadableRecordOnce) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    QFile file(QString::fromStdString(fileOf(root, "S1")));
    const auto place = [&](const QByteArray& text) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
    };
    const auto logged = [&](int looks) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        for (int look = 0; look < looks; ++look) EXPECT_EQ(store.load("S1").found, SavedRuntimeSettingsStore::Found::Unreadable);
        const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        int lines = 0;
        for (auto at = out.find("SavedRuntimeSettingsStore: "); at != std::string::npos;
             at = out.find("SavedRuntimeSettingsStore: ", at + 1)) {
            ++lines;
        }
        return lines;
    };
    place("{\"settings\": {\"slope\": 0.97, \"t9");
    EXPECT_EQ(logged(5), 1);
    place("{\"settings\": {\"slope\": 0.9");
    EXPECT_EQ(logged(3), 1);
}

// A record whose result nests values past the JSON bound (protobuf's reader would take minutes
// for it) does not read, at once; what the user is told names neither the path nor the parser's text.
TEST(SavedRuntimeSettingsStore, RefusesAtOnceARecordNestedPastTheJsonBound) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    const int depth = 50000;
    const std::string deep = R"({"settings": {"slope": 0.97, "t90": 45}, "result": {"calib_data": )"
                             R"({"@type": "type.googleapis.com/google.protobuf.Value", "value": )" +
                             std::string(depth, '[') + std::string(depth, ']') + "}}}";
    QFile file(QString::fromStdString(fileOf(root, "S1")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep.c_str(), static_cast<qint64>(deep.size()));
    file.close();
    const auto started = std::chrono::steady_clock::now();
    const auto read = store.load("S1");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(read.found, SavedRuntimeSettingsStore::Found::Unreadable);
    EXPECT_EQ(read.why, "its record is damaged");
    EXPECT_NE(read.detail.find(fileOf(root, "S1")), std::string::npos) << read.detail;
    EXPECT_NE(read.detail.find("nested deeper than"), std::string::npos) << read.detail;
    KeptO2Calibration parsed;
    std::string why;
    EXPECT_FALSE(SavedRuntimeSettingsStore::fromText(deep, parsed, why));
}

// A record that protobuf's reader alone would take, fatally or for minutes, does not read, at once.
TEST(SavedRuntimeSettingsStore, RefusesAtOnceARecordOnlyProtobufsReaderWouldTake) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    for (const auto& kept : test::unreadableKeptRecords()) {
        QFile file(QString::fromStdString(fileOf(root, "S1")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kept.text.c_str(), static_cast<qint64>(kept.text.size()));
        file.close();
        const auto started = std::chrono::steady_clock::now();
        const auto read = store.load("S1");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << kept.name;
        EXPECT_EQ(read.found, SavedRuntimeSettingsStore::Found::Unreadable) << kept.name;
        EXPECT_EQ(read.why, "its record is damaged") << kept.name;
    }
}

// What stands at a record's path and is no regular file is refused at once, with the reason,
// whether it is read or written; a FIFO holds neither.
TEST(SavedRuntimeSettingsStore, RefusesAtOnceAPathThatIsNoRegularFile) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(fileOf(root, "DIR"))));
    ASSERT_EQ(::mkfifo(fileOf(root, "FIFO").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(QString::fromStdString(fileOf(root, "DIR")), QString::fromStdString(fileOf(root, "LINK"))));
    for (const std::string id : {"DIR", "FIFO", "LINK"}) {
        const auto started = std::chrono::steady_clock::now();
        const auto read = store.load(id);
        EXPECT_EQ(read.found, SavedRuntimeSettingsStore::Found::NotAFile) << id;
        EXPECT_NE(read.why.find("is no regular file"), std::string::npos) << read.why;
        EXPECT_EQ(read.why.find(root.path().toStdString()), std::string::npos) << read.why;
        const std::string refused = store.save(id, record(1.0, 30.0));
        EXPECT_NE(refused.find("is no regular file"), std::string::npos) << id << ": " << refused;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << id;
    }
    EXPECT_TRUE(store.sensors().empty());
}

TEST(SavedRuntimeSettingsStore, WithoutDirectoryKeepsNothingAndKeepsNoticesUntilTaken) {
    SavedRuntimeSettingsStore none("");
    EXPECT_EQ(none.save("S1", record(1.02, 45.0)), "");
    EXPECT_EQ(none.load("S1").found, SavedRuntimeSettingsStore::Found::Nothing);
    EXPECT_TRUE(none.sensors().empty());
    none.addNotice("S1", "first");
    none.addNotice("S1", "second");
    EXPECT_EQ(none.takeNotices("S2"), "");
    EXPECT_EQ(none.takeNotices("S1"), "first\nsecond");
    EXPECT_EQ(none.takeNotices("S1"), "");
}

// What became of a kept result is answered as the other kinds answer theirs: kept while a record
// holds it (not a record of settings alone), then the fate recorded before the record goes, also
// by the store of a backend started again; a run begun after it was kept is told none of it.
TEST(SavedRuntimeSettingsStore, AnswersWhatBecameOfTheResultsItKept) {
    using Fate = sensor::KeptResultFates::Fate;
    QTemporaryDir root;
    const std::string dir = root.path().toStdString() + "/restore";
    SavedRuntimeSettingsStore store(dir);
    KeptO2Calibration taken = record(0.98, 30.0);
    auto& result = *taken.mutable_result();
    result.set_device_id("s1");
    result.set_calib_type(proto::korvane::ds::calibration::kLyr);
    result.mutable_header()->set_itemuuid("run-1");
    ASSERT_EQ(store.save("s1", taken), "");
    ASSERT_EQ(store.save("s2", record(0.99, 30.0)), "");
    const auto ask = [](const SavedRuntimeSettingsStore& from, const std::string& sensorId,
                        const std::string& since = std::string()) {
        sensor::KeptResultFates::Request request;
        request.set_sensor_id(sensorId);
        request.set_since(since);
        sensor::KeptResultFates::Response response;
        from.answerFates(request, response);
        return response;
    };
    const auto kept = ask(store, "s1");
    ASSERT_EQ(kept.fates_size(), 1);
    EXPECT_EQ(kept.fates(0).fate(), Fate::KEPT);
    EXPECT_EQ(kept.fates(0).item_uuid(), "run-1");
    EXPECT_FALSE(kept.fates(0).kept_at().empty());
    EXPECT_EQ(ask(store, "s2").fates_size(), 0);

    result.set_sensor_calibration_internal_id("cal-7");
    ASSERT_TRUE(store.recordFate(result, Fate::STORED, true));
    // Cut before the record is removed: its fate alone is answered, never kept as well.
    ASSERT_EQ(ask(store, "s1").fates_size(), 1);
    EXPECT_EQ(ask(store, "s1").fates(0).fate(), Fate::STORED);
    store.remove("s1");
    const SavedRuntimeSettingsStore again(dir);
    const auto settled = ask(again, "s1");
    ASSERT_EQ(settled.fates_size(), 1);
    const Fate& fate = settled.fates(0);
    EXPECT_EQ(fate.fate(), Fate::STORED);
    EXPECT_TRUE(fate.elsewhere_in_force());
    EXPECT_EQ(fate.sensor_calibration_id(), "cal-7");
    EXPECT_EQ(fate.calib_type(), proto::korvane::ds::calibration::kLyr);
    EXPECT_EQ(fate.kept_at(), kept.fates(0).kept_at());
    EXPECT_FALSE(fate.settled_at().empty());
    const std::string later = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs).toStdString();
    EXPECT_EQ(ask(again, "s1", later).fates_size(), 0);
    // Not taken carries no calibration made elsewhere.
    ASSERT_TRUE(store.recordFate(result, Fate::NOT_TAKEN, true));
    EXPECT_FALSE(ask(again, "s1").fates(0).elsewhere_in_force());
    // Kept again for a retry (a tick of the file system's clock later, as a user's is), the same
    // result is answered by its new keep, not by the earlier one's fate.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(store.save("s1", taken), "");
    const auto retried = ask(again, "s1");
    ASSERT_EQ(retried.fates_size(), 1);
    EXPECT_EQ(retried.fates(0).fate(), Fate::KEPT);
    ASSERT_TRUE(store.recordFate(result, Fate::STORED));
    ASSERT_EQ(ask(again, "s1").fates_size(), 1);
    EXPECT_EQ(ask(again, "s1").fates(0).fate(), Fate::STORED);
}

// A record set aside that the backend was cut from before the mark replaced it is told once,
// under the name it was set aside as; the temporaries of killed writes go.
TEST(SavedRuntimeSettingsStore, SetsAsideAndTellsAnUnreadableRecordOnceAndRemovesStaleTemporaries) {
    QTemporaryDir root;
    const std::string dir = root.path().toStdString() + "/restore";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "-settled")));
    const std::string temporaries[] = {dir + "/.7331.json.Ab12Cd", dir + "-settled/.kLyr-aside-61.fate.Ef34Gh"};
    for (const std::string& path : temporaries) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    SavedRuntimeSettingsStore store(dir);
    store.removeStaleTemporaries();
    for (const std::string& path : temporaries) EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << path;

    QFile file(QString::fromStdString(dir + "/" + QByteArray("S1").toHex().toStdString() + ".json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"settings\": {\"slo");
    file.close();
    EXPECT_EQ(store.keepAside("S1", "damaged"), "");
    EXPECT_EQ(store.keepAside("S1", "damaged"), "");
    sensor::KeptResultFates::Request request;
    sensor::KeptResultFates::Response response;
    store.answerFates(request, response);
    ASSERT_EQ(response.fates_size(), 1) << response.DebugString();
    EXPECT_EQ(response.fates(0).record(), file.fileName().section('/', -1).toStdString() + ".set-aside");
    EXPECT_FALSE(QFile::exists(file.fileName() + ".set-aside.2"));
}

}  // namespace
}  // namespace korvane::o2cal
