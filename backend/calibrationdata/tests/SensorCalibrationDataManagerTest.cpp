// The calibration data manager against a sensor manager over loopback HTTP and a real store.
#include "EntityTables.h"
#include "FakeSensorManager.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "constants/ExportNames.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbUserManagement.h"
#include "usermanagement/ActingUserCheck.h"

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <google/protobuf/util/message_differencer.h>

#include <chrono>

namespace {

using korvane::sensor::SensorCalibrationDataManager;
namespace vex = korvane::core::lib::measurement::vex;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace calpb = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace smpb = proto::korvane::ds::sensorsmessages;

// SetUp clones the connection under this name and TearDown removes it by the same name, so both
// ends have to use this constant.
const char* const CONNECTION = "CalibrationData";
const char* const USER = "92b29708-4434-4bf8-93cf-384e53858ab2";
// The tests rely on the order of the ids: c3, the first, is taken as the current calibration, and
// a history of two records is c3 followed by c2.
const std::string kList = R"({"payloadType":"calibrationList","payloadVersion":"0.0.1","payload":["c3","c2","c1"]})";

// Despite its name this can switch user management on as well: it answers whatever enabled holds,
// which is false until a test sets it to true.
struct UserManagementOff : korvane::usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return enabled; }
    bool enabled = false;
};

// A pH record as the sensor would send it. The user name is the variable part, so a test can tell
// from it that an entry came over HTTP and not out of the store.
std::string phDetails(const std::string& user) {
    return R"({"payloadType":"phCalibrationDetails","payload":{"bDefault":false,"bValid":true,"nQuality":3,)"
           R"("dSlope":-58.1,"dOffset":1.5,"completedAt":"2024-01-01T10:00:00+0100","userName":")" +
           user + R"(","buffersetName":"DIN","device":{"type":"pH","serial_no":"S1"},"measurements":[]}})";
}

// Each test gets a fresh manager wired to a fake HTTP sensor manager on one side and to a database
// store on the other. The database is created once for the suite, so the result tables are emptied
// before every test while the schema is shared.
class CalibrationDataTest : public korvane::entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("calibration_data_manager"); }
    void SetUp() override {
        EntityDb::SetUp();
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_CalibrationResults_version"), "");
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_CalibrationResults"), "");
        // ON CONFLICT DO NOTHING lets the insert run again when the device rows are already there.
        // These three devices are the ones whose results the tests store; turb-1 and bod-1 are
        // used over HTTP alone.
        for (const char* id : {"ph-1", "lyr-1", "cond-1"})
            ASSERT_EQ(korvane::entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES "
                                                              "('%1') ON CONFLICT DO NOTHING").arg(id)),
                      "");
        // The store gets a connection of its own, cloned from db, and takes ownership of it. A
        // clone starts closed, so it must be opened before it is handed over.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        store = std::make_shared<korvane::dblayer::DbCalibrationManagement>(std::move(connection));
        auto users = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "CalibrationDataUsers"));
        ASSERT_TRUE(users->open());
        userLayer = std::make_shared<korvane::dblayer::DbUserManagement>(std::move(users));
        sensors = std::make_shared<vex::VexSensorManager>(fake.client());
        plug<vex::VexpHSensor>("ph-1", "pH");
        plug<vex::VexLyrSensor>("lyr-1", "O2");
        plug<vex::VexTurbiditySensor>("turb-1", "Turbidity");
        plug<vex::VexBodSensor>("bod-1", "BOD");
        plug<vex::VexConductivitySensor>("cond-1", "Conductivity");
        // One reader over the store fills all three reader parameters, so every kind of stored
        // record is looked up through the same connection.
        const auto reader = SensorCalibrationDataManager::storeReader(store);
        manager = std::make_shared<SensorCalibrationDataManager>(
            sensors, store, reader, reader, reader,
            std::make_shared<korvane::usermanagement::ActingUserCheck>(userLayer, setting));
        // Collects the device ids in the order of the notifications, repeats included, so a test
        // can check both who was reported and how often. The callback captures the fixture, which
        // is why TearDown drops the manager while the vector still exists.
        manager->onCalibrationStored = [this](const std::string& id) { stored.push_back(id); };
    }
    // The order matters. The manager shares ownership of the store and of the user layer, so it
    // goes first; then the two layers release their connections. Qt expects a connection to be out
    // of use when removeDatabase is called on its name.
    void TearDown() override {
        manager.reset();
        store.reset();
        userLayer.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
        QSqlDatabase::removeDatabase("CalibrationDataUsers");
    }
    // Registers a sensor on both sides under one id: with the fake server by its type string, and
    // with the sensor manager by its C++ class. The class decides which requests the calibration
    // manager accepts for it, as the tests with a mismatched device show.
    template <typename Sensor>
    void plug(const std::string& id, const std::string& type) {
        fake.plug(id, type);
        sensors->add_sensor(id, std::make_shared<Sensor>(fake.client(), id));
    }
    // A stored pH result that carries the sensor's own calibration id.
    void storePhResult(const std::string& internalId, const std::string& comment) {
        // The info itself gets no calibration id. What links the stored row to an entry of the
        // sensor's list is the internal id that storeResult sets on the surrounding result.
        phpb::PhCalibrationResultInfo info;
        info.mutable_payload()->set_comment(comment);
        storeResult(calpb::kPh, "ph-1", internalId, info);
    }
    // A stored result of the device with the calibration info, carrying the sensor's calibration id.
    void storeResult(calpb::CalibrationType type, const std::string& device, const std::string& internalId,
                     const google::protobuf::Message& info) {
        calpb::CalibrationResult result;
        // Fresh ids on every call make each stored result an item of its own with one version,
        // numbered 1, and not a further version of an earlier item.
        result.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
        result.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
        result.mutable_header()->set_version("1");
        result.set_calib_type(type);
        result.set_device_id(device);
        result.set_sensor_calibration_internal_id(internalId);
        result.mutable_calib_data()->PackFrom(info);
        proto::korvane::ds::status::RequestStatus status;
        store->AddNewCalibrationResult(result, &status);
        // A failing ASSERT returns from this helper alone; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(status.successfull()) << status.DebugString();
    }
    // Returns the bodies of all matching POSTs since the test began, in order of arrival. The
    // target must match in full, so a poll of a longer path such as .../calibration/status is not
    // counted. Counts add up over a test: an unchanged size after a second call means that nothing
    // more was sent.
    std::vector<std::string> posted(const std::string& suffix) {
        std::vector<std::string> bodies;
        for (const auto& r : fake.server.received())
            if (r.method == "POST" && r.target == "/api/v1/sensors/" + suffix) bodies.push_back(r.body);
        return bodies;
    }
    // The header names the acting user but no item or version id, as those come from the manager.
    // An empty settingVersion leaves the choice to the manager, which then falls back to the
    // default setting version.
    static calpb::CalibrationResult o2Result(const std::string& settingVersion) {
        calpb::CalibrationResult request;
        request.set_device_id("lyr-1");
        request.set_calib_type(calpb::kLyr);
        request.set_calib_setting_version_id(settingVersion);
        request.mutable_header()->set_createdbyuseruuid(USER);
        proto::korvane::ds::o2cal::LyrCalibrationResult lyr;
        lyr.mutable_lyr_calibration_details()->set_slope(1.02);
        request.mutable_calib_data()->PackFrom(lyr);
        return request;
    }
    // The version id serves to find the item, and the result is then fetched by item id. To check
    // a particular version, call this right after it was written, before a further update of the
    // same item.
    calpb::CalibrationResult read(const std::string& versionId) {
        QSqlQuery q(db);
        q.prepare("SELECT Item_id FROM t_CalibrationResults_version WHERE id = :id");
        q.bindValue(":id", QString::fromStdString(versionId));
        EXPECT_TRUE(q.exec() && q.next());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(q.value(0).toString().toStdString());
        calpb::CalibrationResult result;
        proto::korvane::ds::status::RequestStatus status;
        store->GetASpecificCalibrationResult(id, &result, &status);
        EXPECT_TRUE(status.successfull());
        return result;
    }

    // Declared first and so destroyed last: the sensors and their manager hold clients of this
    // fake and must be gone before it.
    korvane::testing::FakeSensorManager fake;
    // The same object is given to the acting user check, so a test can flip enabled after SetUp
    // has built the manager.
    std::shared_ptr<UserManagementOff> setting = std::make_shared<UserManagementOff>();
    std::shared_ptr<korvane::dblayer::DbCalibrationManagement> store;
    std::shared_ptr<korvane::dblayer::DbUserManagement> userLayer;
    std::shared_ptr<vex::VexSensorManager> sensors;
    std::shared_ptr<SensorCalibrationDataManager> manager;
    std::vector<std::string> stored;
};

// The three list entries take different paths: c3 is read from the sensor, c2 from the store, and
// c1 fails with a 500. How far the history gets down the list depends on the requested count.
TEST_F(CalibrationDataTest, HistoryMergesStoredResultsCutsAtTheCountAndStopsAtAFailingEntry) {
    fake.setRouteBody("/calibrationList", 200, kList);
    fake.setRouteBody("/phCalibration/c3", 200, phDetails("from sensor"));
    fake.setRouteBody("/phCalibration/c1", 500, "gone");
    storePhResult("c2", "from store");

    struct Case {
        int records;
        int entries;
        bool statusPresent;
        bool success;
    };
    // With 0 records nothing is read and no status is set. With 2 the cut comes after c2, so the
    // failing c1 does no harm. With 5 the walk reaches c1: the two entries already gathered stay
    // in the reply, but its status is a failure.
    for (const Case& c : {Case{0, 0, false, false}, Case{2, 2, true, true}, Case{5, 2, true, false}}) {
        SCOPED_TRACE(c.records);
        proto::korvane::ds::measurement::CalibrationResultFilters filters;
        filters.set_sensoruuid("ph-1");
        filters.set_number_of_records(c.records);
        filters.set_asc_sort(true);  // ignored
        proto::korvane::ds::common::GenericResponses reply;
        manager->GetpHSensorCalibrationFilterData(filters, reply);
        ASSERT_EQ(reply.data_size(), c.entries);
        EXPECT_EQ(reply.has_status(), c.statusPresent);
        // Reading an absent status yields the default message, whose flag is false. That is why
        // the case of 0 records lists false for success next to false for presence.
        EXPECT_EQ(reply.status().successfull(), c.success);
        if (c.entries < 2) continue;
        phpb::PhCalibrationResultInfo first, second;
        ASSERT_TRUE(reply.data(0).UnpackTo(&first));
        ASSERT_TRUE(reply.data(1).UnpackTo(&second));
        EXPECT_EQ(first.payloadtype(), "phCalibrationDetails");
        EXPECT_EQ(first.payload().username(), "from sensor");
        EXPECT_DOUBLE_EQ(first.payload().dslope(), -58.1);
        EXPECT_EQ(second.payload().comment(), "from store");
    }

    // An empty list answers no entries and leaves the caller's status alone.
    fake.setRouteBody("/calibrationList", 200, R"({"payloadType":"x","payloadVersion":"1","payload":[]})");
    proto::korvane::ds::measurement::CalibrationResultFilters filters;
    filters.set_sensoruuid("ph-1");
    filters.set_number_of_records(3);
    proto::korvane::ds::common::GenericResponses reply;
    manager->GetpHSensorCalibrationFilterData(filters, reply);
    EXPECT_FALSE(reply.has_status());
    proto::korvane::ds::common::UniqueIDListResponse list;
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid("ph-1");
    // The plain id list treats an empty sensor list differently from the history above: it does
    // set a status, and that status is a success.
    manager->FetchpHCalibrationList(id, list);
    EXPECT_TRUE(list.status().successfull());
    EXPECT_EQ(list.uuids_size(), 0);
}

// The sensor keeps less of a calibration than the run stored (no reference temperature, no
// buffer set, none of the conductivity standard): the current calibration is the stored record
// its id names, field by field, as a measurement result copies it.
TEST_F(CalibrationDataTest, TheCurrentCalibrationIsTheStoredRecordItsIdNames) {
    // Routes are set without a sensor id, so this one list answers for ph-1 as well as for cond-1,
    // and both have c3 as their current calibration.
    fake.setRouteBody("/calibrationList", 200, kList);
    fake.setRouteBody("/phCalibration/c3", 200,
                      R"({"payloadType":"phCalibration","payload":{"calId":"c3","bDefault":false,"bValid":true,)"
                      R"("nQuality":3,"dSlope":-58.1,"dOffset":1.5,"completedAt":"2024-01-01T10:00:00+0100",)"
                      R"("userName":"ada","device":{"type":"pH","serial_no":"S1"},)"
                      R"("measurements":[{"dRefPhValue":4.01,"dRawValue":171.2,"dTemperature":24.8}]}})");
    fake.setRouteBody("/condCalibration/c3", 200,
                      R"({"payloadType":"condCalibration","payloadVersion":"0.0.1","payload":{"calId":"c3",)"
                      R"("bDefault":false,"bValid":true,"cellConstant":0.475,"completedAt":"2024-01-01T10:00:00+0100",)"
                      R"("userName":"ada","device":{"type":"Conductivity","serial_no":"C1"}}})");

    phpb::PhCalibrationResultInfo ph;
    auto* p = ph.mutable_payload();
    p->set_calid("c3");
    p->set_nquality(3);
    p->set_dslope(-58.1);
    p->set_doffset(1.5);
    // The buffer set name, and the reference temperature of the point below, are missing from the
    // sensor's JSON. They can reach the copy through the stored record alone.
    p->set_buffersetname("AutoCal TEC");
    p->set_completedat("2024-01-01T10:00:00+0100");
    p->set_username("ada");
    p->set_bvalid(true);
    p->mutable_device()->set_type("pH");
    p->mutable_device()->set_serial_no("S1");
    auto* point = p->add_measurements();
    point->set_drefphvalue(4.01);
    point->set_dreftemperature(25);
    point->set_drawvalue(171.2);
    point->set_dtemperature(24.8);
    storeResult(calpb::kPh, "ph-1", "c3", ph);

    proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
    auto* c = cond.mutable_payload();
    c->set_calid("c3");
    c->set_nquality(1);
    c->set_cellconstant(0.475);
    // The standard with its unit and temperature, the automatic flag and the reference temperature
    // are absent from the sensor's JSON, so a copy built from the sensor would fail the comparison
    // below.
    c->set_calibstandard(1413);
    c->set_calibstandardunit("µS/cm");
    c->set_calibstandardtemp(25);
    c->set_bautocal(true);
    c->set_reftemperature("25 °C");
    c->set_completedat("2024-01-01T10:00:00+0100");
    c->set_username("ada");
    c->set_bvalid(true);
    c->mutable_device()->set_type("Conductivity");
    c->mutable_device()->set_serial_no("C1");
    // Stored under the same internal id c3 as the pH record. The id alone therefore matches two
    // results, and the right one has to be told apart by its device or type.
    storeResult(calpb::kCond, "cond-1", "c3", cond);

    const auto current = [this](smpb::SENSOR_TYPE type, const std::string& id,
                                google::protobuf::Message& settings, google::protobuf::Message& info) {
        // Every settings message has a sensor_setting_info with a unique_id, but they share no
        // base class that offers it. Going through reflection by field name lets one lambda serve
        // the pH and the conductivity settings.
        auto* unique = settings.GetReflection()->MutableMessage(
            &settings, settings.GetDescriptor()->FindFieldByName("sensor_setting_info"));
        unique->GetReflection()->SetString(unique, unique->GetDescriptor()->FindFieldByName("unique_id"), id);
        sspb::SensorSettingsPayload payload;
        payload.set_sensor_type(type);
        payload.mutable_sensor_setting()->PackFrom(settings);
        proto::korvane::ds::common::GenericResponse reply;
        manager->GetSensorCalibrationData(payload, reply);
        EXPECT_TRUE(reply.status().successfull());
        // UnpackTo replaces the whole content of info, so a message may be used for several calls
        // without keeping fields of an earlier one.
        EXPECT_TRUE(reply.data().UnpackTo(&info));
    };
    sspb::SensorSettingsPh phSettings;
    phpb::PhCalibrationResultInfo phCopy;
    current(smpb::TYPE_PH, "ph-1", phSettings, phCopy);
    // Compares every field, so a value lost on the way fails the test just as one mixed in from
    // the sensor's answer does.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(phCopy, ph)) << phCopy.DebugString();
    sspb::SensorSettingsConductivity condSettings;
    proto::korvane::ds::condcal::CondCalibrationResultInfo condCopy;
    current(smpb::TYPE_CONDUCTIVITY, "cond-1", condSettings, condCopy);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(condCopy, cond)) << condCopy.DebugString();

    // Without a stored record the copy is what the sensor keeps.
    fake.setRouteBody("/calibrationList", 200,
                      R"({"payloadType":"calibrationList","payloadVersion":"0.0.1","payload":["c9"]})");
    fake.setRouteBody("/condCalibration/c9", 200,
                      R"({"payloadType":"condCalibration","payloadVersion":"0.0.1","payload":{"calId":"c9",)"
                      R"("bValid":true,"nQuality":2,"cellConstant":0.5}})");
    // No result was stored for c9. The quality of 2 and the cell constant of 0.5 differ from the
    // stored c3 record (1 and 0.475), which shows that the copy was not taken from there.
    current(smpb::TYPE_CONDUCTIVITY, "cond-1", condSettings, condCopy);
    EXPECT_EQ(condCopy.payload().calid(), "c9");
    EXPECT_EQ(condCopy.payload().nquality(), 2);
    EXPECT_DOUBLE_EQ(condCopy.payload().cellconstant(), 0.5);

    // A look-up the database cannot answer gives no copy, not the sensor's own in its place.
    ASSERT_EQ(korvane::entitytest::runSql(db, "ALTER TABLE t_CalibrationResults RENAME TO t_calibration_results_away"), "");
    // Built by hand because the lambda above expects success, and this call has to fail while the
    // table is renamed.
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(smpb::TYPE_CONDUCTIVITY);
    condSettings.mutable_sensor_setting_info()->set_unique_id("cond-1");
    payload.mutable_sensor_setting()->PackFrom(condSettings);
    proto::korvane::ds::common::GenericResponse reply;
    manager->GetSensorCalibrationData(payload, reply);
    // The table gets its name back before the outcome is checked, since the following tests use
    // the same database.
    ASSERT_EQ(korvane::entitytest::runSql(db, "ALTER TABLE t_calibration_results_away RENAME TO t_CalibrationResults"), "");
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_FALSE(reply.has_data());
}

// The same sensor record is read by two calls: the current calibration keeps the two measurement
// points, while the history entry drops them.
TEST_F(CalibrationDataTest, CurrentOxygenCalibrationCarriesItsPointsTheHistoryDoesNot) {
    fake.setRouteBody("/calibrationList", 200, kList);
    fake.setRouteBody("/lyrCalibration/c3", 200,
                      R"({"payload":{"completedAt":"t","userName":"u","bDefault":false,"bValid":true,"nQuality":2.5,)"
                      R"("dSlopeAdjust":1.1,"capSerial":"CS","capName":"CN","device":{"type":"O2","serial_no":"L1"},)"
                      R"("measurements":[{"dAirPressure":1013.2,"dTemperature":21.5},{"dAirPressure":990,"dTemperature":22}]}})");

    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(smpb::TYPE_LYR);
    sspb::SensorSettingsLyr settings;
    settings.mutable_sensor_setting_info()->set_unique_id("lyr-1");
    payload.mutable_sensor_setting()->PackFrom(settings);
    proto::korvane::ds::common::GenericResponse current;
    manager->GetSensorCalibrationData(payload, current);
    ASSERT_TRUE(current.status().successfull());
    vexpb::LyrCalibrationDetails details;
    ASSERT_TRUE(current.data().UnpackTo(&details));
    ASSERT_EQ(details.measurements_size(), 2);
    // Index 1 is the second point of the JSON. Each point becomes two parameters in a fixed order,
    // air pressure first and temperature second, so 990 arrives as parameter 0 with the unit mbar.
    EXPECT_EQ(details.measurements(1).parameters(0).parameter_name(), "AirPressure");
    EXPECT_EQ(details.measurements(1).parameters(0).parameter_modes(0).unit(), "mbar");
    EXPECT_DOUBLE_EQ(details.measurements(1).parameters(0).parameter_modes(0).value(), 990);
    EXPECT_EQ(details.measurements(1).parameters(1).parameter_modes(0).unit(), "°C");
    EXPECT_EQ(details.sensor_cap_serial(), "CS");
    EXPECT_DOUBLE_EQ(details.quality(), 2.5);

    proto::korvane::ds::measurement::CalibrationResultFilters filters;
    filters.set_sensoruuid("lyr-1");
    filters.set_number_of_records(1);
    proto::korvane::ds::common::GenericResponses history;
    manager->GetO2SensorCalibrationFilterData(filters, history);
    ASSERT_EQ(history.data_size(), 1);
    // details still holds two points from the first call. Unpacking clears it, so the size of 0
    // below really describes the history entry.
    ASSERT_TRUE(history.data(0).UnpackTo(&details));
    EXPECT_EQ(details.measurements_size(), 0);

    // A type without calibration data, and a sensor of another class than asked.
    for (auto [type, id] : {std::pair{smpb::TYPE_ORP, "lyr-1"}, std::pair{smpb::TYPE_TURBIDITY, "ph-1"}}) {
        // In the first pair the sensor exists but the requested type has no calibration data; in
        // the second ph-1 is plugged as a pH sensor and does not fit the turbidity request. Both
        // must end in a failed status without data.
        payload.set_sensor_type(type);
        settings.mutable_sensor_setting_info()->set_unique_id(id);
        payload.mutable_sensor_setting()->PackFrom(settings);
        proto::korvane::ds::common::GenericResponse reply;
        manager->GetSensorCalibrationData(payload, reply);
        EXPECT_FALSE(reply.status().successfull());
        EXPECT_FALSE(reply.has_data());
    }
}

TEST_F(CalibrationDataTest, OxygenResultsAreNumberedKeepTheirSettingVersionAndNotifyOnce) {
    proto::korvane::ds::o2cal::O2CalibrationResultResponse added;
    manager->AddNewO2CalibrationResult(o2Result(""), added);
    ASSERT_TRUE(added.status().successfull()) << added.status().DebugString();
    EXPECT_EQ(added.result().sensor_id(), "lyr-1");
    const std::string firstVersion = added.result().header().itemversionuuid();
    // A UUID is 36 characters long, and Qt's text form adds two braces, which makes 38.
    ASSERT_EQ(firstVersion.size(), 38u);
    // The reply names the new version and leaves the item id empty. This is why the test goes
    // through read() to get the complete header.
    EXPECT_TRUE(added.result().header().itemuuid().empty());
    auto first = read(firstVersion);
    EXPECT_EQ(first.header().version(), "1");
    EXPECT_EQ(first.header().createdatts(), first.header().editedatts());
    // Compared as QUuid values, so a difference in braces or letter case between the constant and
    // the stored text does not count.
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(first.calib_setting_version_id())),
              QUuid::fromString(QString::fromStdString(korvane::constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID)));
    EXPECT_EQ(stored, std::vector<std::string>{"lyr-1"});

    proto::korvane::ds::o2cal::O2CalibrationResultResponse own;
    manager->AddNewO2CalibrationResult(o2Result("{aaaaaaaa-0000-4000-a000-000000000001}"), own);
    EXPECT_EQ(read(own.result().header().itemversionuuid()).calib_setting_version_id(),
              "{aaaaaaaa-0000-4000-a000-000000000001}");

    // The copy has to come from the record that was read back, since that one has the item id the
    // update needs to find its versions.
    auto update = first;
    update.mutable_header()->set_editedbyuseruuid(USER);
    // Both rounds send the same message, whose header still says version 1. The numbers 2 and 3
    // thus come from the versions already stored. Item id and creation time stay those of the
    // first version.
    for (const char* expected : {"2", "3"}) {
        proto::korvane::ds::o2cal::O2CalibrationResultResponse updated;
        manager->UpdateO2CalibrationResult(update, updated);
        ASSERT_TRUE(updated.status().successfull());
        const auto version = read(updated.result().header().itemversionuuid());
        EXPECT_EQ(version.header().version(), expected);
        EXPECT_EQ(version.header().itemuuid(), first.header().itemuuid());
        EXPECT_EQ(version.header().createdatts(), first.header().createdatts());
    }
    EXPECT_EQ(stored.size(), 2u);  // updates notify nothing

    // A version count that cannot be read stores nothing and answers no status.
    update.mutable_header()->set_itemuuid("not an id");
    proto::korvane::ds::o2cal::O2CalibrationResultResponse failed;
    manager->UpdateO2CalibrationResult(update, failed);
    EXPECT_FALSE(failed.has_status());
    // Two added results and two updates make four versions; the failed update has left no row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_CalibrationResults_version"), "4");
}

TEST_F(CalibrationDataTest, AResultWriteOfAnUnknownActingUserIsRefusedAndStoresNothing) {
    // From here on the acting user is checked. The fixture adds no user with the id in USER, so
    // the manager has to refuse before it writes or notifies.
    setting->enabled = true;
    proto::korvane::ds::o2cal::O2CalibrationResultResponse reply;
    manager->AddNewO2CalibrationResult(o2Result(""), reply);
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_TRUE(reply.status().has_extended_status());
    EXPECT_FALSE(reply.has_result());
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_CalibrationResults"), "0");
}

TEST_F(CalibrationDataTest, TurbidityResetWaitsForIdleAndReportsACalibrationError) {
    // A short timing keeps the run that stays busy to the end brief. It has to be set before the
    // first reset.
    manager->setTurbResetTiming({400, 20});
    const std::string busy = R"({"payload":{"state":"CALIBRATING","calPoint":0,"standardInNTU":0,"error":""}})";
    fake.setRouteBody("/turbidity/calibration", 200, "{}");
    fake.setRouteBody("/turbidity/calibration/status", 200,
                      R"({"payload":{"state":"IDLE","calPoint":0,"standardInNTU":0,"error":""}})");
    // The details POST, then two busy polls; the third poll finds it idle.
    fake.server.answer(200, "{}");
    // Queued answers are used up before the routes apply. The POST takes the empty object, polls
    // one and two take the busy state, and poll three falls through to the route, which says IDLE.
    fake.server.answer(200, busy);
    fake.server.answer(200, busy);
    std::string error;
    EXPECT_TRUE(manager->ResetToDefaultTurbCalibration("turb-1", "Ada", error));
    const auto bodies = posted("turb-1/turbidity/calibration");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find(R"("userName":"Ada")"), std::string::npos) << bodies[0];
    EXPECT_NE(bodies[0].find(R"("bDefault":true)"), std::string::npos) << bodies[0];

    fake.setRouteBody("/turbidity/calibration/status", 200,
                      R"({"payload":{"state":"CAL_ERROR","calPoint":0,"standardInNTU":0,"error":"lamp"}})");
    // CAL_ERROR ends the wait with a failure, and the error text of the sensor's status is handed
    // to the caller.
    EXPECT_FALSE(manager->ResetToDefaultTurbCalibration("turb-1", "Ada", error));
    EXPECT_EQ(error, "lamp");

    fake.setRouteBody("/turbidity/calibration/status", 200, busy);
    // error still holds "lamp" from the previous run. It must be emptied so that the check below
    // can show that running out of time sets no text.
    error.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(manager->ResetToDefaultTurbCalibration("turb-1", "Ada", error));
    // The lower bound proves that the call kept waiting on a busy sensor and did not give up at
    // the first poll. It lies below the configured 400 to leave room for timing differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(error.empty());

    EXPECT_FALSE(manager->ResetToDefaultTurbCalibration("ph-1", "Ada", error));
}

TEST_F(CalibrationDataTest, OxygenAndBodResetsSendTheirDefaultRecordOrNothing) {
    fake.setRouteBody("/lyr/runtimeSettings", 200,
                      R"({"payload":{"slopeAdjust":1,"t90":30,"capSerial":"CAP-9","capName":"Cap A"}})");
    fake.setRouteBody("/lyrCalibration", 200, "{}");
    calpb::CalibrationResult request;
    request.set_device_id("lyr-1");
    vexpb::LyrCalibrationDetails details;
    details.set_user_name("Ada");
    // Differs from the cap serial in the runtime settings on purpose: the record sent must carry
    // CAP-9, read from the sensor, while the user name is taken from the request.
    details.set_sensor_cap_serial("request cap");
    request.mutable_calib_data()->PackFrom(details);
    proto::korvane::ds::o2cal::O2CalibrationResultResponse reply;
    manager->FetchLyrRuntimeSettings(request, reply);
    EXPECT_TRUE(reply.status().successfull());
    auto bodies = posted("lyr-1/lyrCalibration");
    ASSERT_EQ(bodies.size(), 1u);
    for (const char* part : {R"("capSerial":"CAP-9")", R"("capName":"Cap A")", R"("bDefault":true)",
                             R"("bValid":true)", R"("userName":"Ada")"})
        EXPECT_NE(bodies[0].find(part), std::string::npos) << part << " in " << bodies[0];

    // A runtime read that fails sends nothing.
    fake.setRouteBody("/lyr/runtimeSettings", 500, "down");
    manager->FetchLyrRuntimeSettings(request, reply);
    EXPECT_FALSE(reply.status().successfull());
    // Still the one POST from the successful reset. The default record needs the cap data, so a
    // failed read ends the call before anything is sent.
    EXPECT_EQ(posted("lyr-1/lyrCalibration").size(), 1u);

    fake.setRouteBody("/kelRalvik/calibration", 200, "{}");
    proto::korvane::ds::bodcal::BodCalibrationResultResponse bod;
    // A turbidity sensor is no target for a BOD reset. The route would answer 200, so the failure
    // comes from the check of the sensor's class, and the last line confirms that no POST went
    // out.
    request.set_device_id("turb-1");
    manager->ResetToDefaultBODCalibrationResult(request, bod);
    EXPECT_FALSE(bod.status().successfull());
    request.set_device_id("bod-1");
    manager->ResetToDefaultBODCalibrationResult(request, bod);
    EXPECT_TRUE(bod.status().successfull());
    EXPECT_EQ(posted("bod-1/kelRalvik/calibration").size(), 1u);
    EXPECT_TRUE(posted("turb-1/kelRalvik/calibration").empty());
}

}  // namespace
