// What the restorer decides for a kept record, against the real sensor manager: the kept
// settings back, a record left to the run that answers for it, a record that does not fit or
// read replaced by the mark of its cause, and a sensor that does not answer asked again.
#include "O2CalibrationFixture.h"
#include "UnreadableKeptRecords.h"

#include "o2calibration/KeptSettingsRestorer.h"
#include "o2calibration/SavedRuntimeSettingsStore.h"
#include "o2calibration/UnrestoredSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace korvane::o2cal::test {
namespace {

enum class Fault { None, OwnedByARun, SensorRefusesWrites, HistoryUnreadable, FatesUnwritable };

struct RestorerCase {
    const char* name;
    // The kept settings' slope adjustment and t90, and their cap (empty: the sensor's); none: a
    // record that does not read.
    std::optional<std::pair<double, double>> settings;
    std::string cap;
    Fault fault;
    bool restored;
    std::optional<kept::Unrestored::Cause> marked;
    // The text of a record that does not read: by default one a cut left half written.
    std::string unreadable = "{\"settings\": {\"slope\": 0.97, \"t9";
};

class KeptSettingsRestorerTest : public O2CalibrationService, public ::testing::WithParamInterface<RestorerCase> {
protected:
    // The sensor as a cut run's step left it (slope adjustment 1, t90 180 s).
    void startOverStepSettings() {
        client = std::make_shared<SwitchableSensorManagerClient>(baseUrl(), 10000);
        startSensors(R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1",
                         "value": {"course": "constant", "value": 200.0},
                         "temperature": {"course": "constant", "value": 25.0}}}})",
                     client, kSensorId);
        if (HasFatalFailure()) return;
        sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensors->GetSensor(kSensorId));
        ASSERT_TRUE(sensor);
        setRuntimeSettings(1.0, 180.0);
        store = std::make_shared<SavedRuntimeSettingsStore>(dir + "/kept");
    }

    std::string recordPath() const {
        return dir + "/kept/" + QByteArray(kSensorId).toHex().toStdString() + ".json";
    }

    void keep(const RestorerCase& c) {
        if (!c.settings) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "/kept")));
            QFile file(QString::fromStdString(recordPath()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.unreadable.c_str(), static_cast<qint64>(c.unreadable.size()));
            return;
        }
        KeptO2Calibration record;
        record.mutable_settings()->set_slope(c.settings->first);
        record.mutable_settings()->set_t90(c.settings->second);
        record.mutable_settings()->set_cap_name(runtimeSettings().capName);
        record.mutable_settings()->set_cap_serial(c.cap.empty() ? runtimeSettings().capSerial : c.cap);
        dto::CalibrationListDto list;
        ASSERT_EQ(sensor->FetchCalibrationList(list), vex::VexApiStatus::kSuccess);
        record.set_calibration_in_force(list.payload.empty() ? std::string() : list.payload.front());
        ASSERT_EQ(store->save(kSensorId, record), "");
    }

    void startRestorer(bool owned) {
        restorer = std::make_unique<KeptSettingsRestorer>(
            store, sensors, nullptr, [owned](const std::string&) { return owned; }, nullptr,
            std::chrono::milliseconds(1500));
    }

    bool markedWith(kept::Unrestored::Cause cause) {
        const auto loaded = store->load(kSensorId);
        return loaded.found == SavedRuntimeSettingsStore::Found::Record && isUnrestoredMark(loaded.record) &&
               loaded.record.unrestored().cause() == cause;
    }

    void TearDown() override {
        restorer.reset();
        O2CalibrationService::TearDown();
    }

    std::shared_ptr<SavedRuntimeSettingsStore> store;
    std::unique_ptr<KeptSettingsRestorer> restorer;
};

TEST_P(KeptSettingsRestorerTest, DecidesTheKeptRecordOnlyOnTheSensorsAnswer) {
    const RestorerCase& c = GetParam();
    startOverStepSettings();
    if (HasFatalFailure()) return;
    keep(c);
    if (HasFatalFailure()) return;
    client->runtimeWritesRefused = c.fault == Fault::SensorRefusesWrites;
    if (c.fault == Fault::HistoryUnreadable) client->history = SwitchableSensorManagerClient::History::Failed;
    const QString fatesPath = QString::fromStdString(dir + "/kept-settled");
    if (c.fault == Fault::FatesUnwritable) {
        QFile blocking(fatesPath);
        ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    }
    startRestorer(c.fault == Fault::OwnedByARun);
    const auto started = std::chrono::steady_clock::now();
    if (c.fault != Fault::None) {
        // Nothing decided: the record stays as kept, the sensor as the step left it.
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(store->sensors(), std::vector<std::string>{kSensorId});
        const auto loaded = store->load(kSensorId);
        ASSERT_EQ(loaded.found, c.settings ? SavedRuntimeSettingsStore::Found::Record
                                           : SavedRuntimeSettingsStore::Found::Unreadable);
        EXPECT_FALSE(isUnrestoredMark(loaded.record));
        EXPECT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
        if (c.fault == Fault::OwnedByARun) return;
        // Asked again once the sensor answers.
        client->runtimeWritesRefused = false;
        client->history = SwitchableSensorManagerClient::History::Real;
        if (c.fault == Fault::FatesUnwritable) ASSERT_TRUE(QFile::remove(fatesPath));
    }
    if (c.restored) {
        EXPECT_TRUE(sensorSettingsBecome(c.settings->first, c.settings->second));
        EXPECT_TRUE(eventually([&] { return store->sensors().empty(); }, 5s));
        EXPECT_NE(store->takeNotices(kSensorId).find("restored"), std::string::npos);
        return;
    }
    ASSERT_TRUE(eventually([&] { return markedWith(*c.marked); }, 5s));
    // A record that does not read is set aside at the first look, whatever its text.
    if (!c.settings && c.fault == Fault::None) {
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    }
    // The refused record itself is kept aside, and the sensor keeps what it has, told in the mark.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(recordPath() + ".set-aside")));
    const auto mark = store->load(kSensorId).record;
    EXPECT_DOUBLE_EQ(mark.settings().t90(), 180.0);
    EXPECT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
    // A record that did not read may have held a result the sensor took: answered set aside,
    // never as a record of settings alone (which would read as "not taken"), until acknowledged.
    sensor::KeptResultFates::Request request;
    request.set_sensor_id(kSensorId);
    sensor::KeptResultFates::Response answer;
    store->answerFates(request, answer);
    if (*c.marked != kept::Unrestored::UNREADABLE) {
        EXPECT_EQ(answer.fates_size(), 0) << answer.DebugString();
        return;
    }
    ASSERT_EQ(answer.fates_size(), 1) << answer.DebugString();
    const auto& aside = answer.fates(0);
    EXPECT_EQ(aside.fate(), sensor::KeptResultFates::Fate::SET_ASIDE);
    EXPECT_EQ(aside.calib_type(), proto::korvane::ds::calibration::kLyr);
    EXPECT_EQ(aside.record().rfind(QByteArray(kSensorId).toHex().toStdString() + ".json.set-aside", 0), 0u)
        << aside.record();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/kept/" + aside.record())));
    EXPECT_FALSE(aside.kept_at().empty());
    EXPECT_NE(aside.why().find("could not be read"), std::string::npos) << aside.why();
    request.set_unacknowledged_set_aside_only(true);
    EXPECT_TRUE(store->acknowledge(aside.record()));
    sensor::KeptResultFates::Response told;
    store->answerFates(request, told);
    EXPECT_EQ(told.fates_size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, KeptSettingsRestorerTest,
    ::testing::Values(
        RestorerCase{"Fitting", std::make_pair(0.97, 45.0), "", Fault::None, true, std::nullopt},
        RestorerCase{"OwnedByARun", std::make_pair(0.97, 45.0), "", Fault::OwnedByARun, false, std::nullopt},
        RestorerCase{"SensorRefusesTheWriteThenTakesIt", std::make_pair(0.97, 45.0), "", Fault::SensorRefusesWrites,
                     true, std::nullopt},
        RestorerCase{"HistoryUnreadableThenRead", std::make_pair(0.97, 45.0), "", Fault::HistoryUnreadable, true,
                     std::nullopt},
        RestorerCase{"OfAnotherCap", std::make_pair(0.97, 45.0), "CS-OTHER", Fault::None, false,
                     kept::Unrestored::OTHER_CAP},
        RestorerCase{"Unreadable", std::nullopt, "", Fault::None, false, kept::Unrestored::UNREADABLE},
        RestorerCase{"UnreadableWhileItsFateCannotBeWritten", std::nullopt, "", Fault::FatesUnwritable, false,
                     kept::Unrestored::UNREADABLE}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the texts that only protobuf's reader would take (fatally, or for minutes) is set aside
// as any record that does not read, with the process alive.
std::vector<RestorerCase> unreadableTexts() {
    std::vector<RestorerCase> cases;
    for (auto& record : unreadableKeptRecords()) {
        cases.push_back(RestorerCase{record.name, std::nullopt, "", Fault::None, false, kept::Unrestored::UNREADABLE,
                                     std::move(record.text)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(UnreadableTexts, KeptSettingsRestorerTest, ::testing::ValuesIn(unreadableTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::o2cal::test
