// The sensor backend module on korvane-sim and korvane-probelinkd with a migrated database:
// its pH and ORP handlers read, change and reset simulated sensors and store versioned
// settings, and every listed sensor streams the calibration summary its handler builds.
#include "MigratedDatabase.h"
#include "SimulatedStack.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/SensorBackendModule.h"
#include "usermanagement/ActingUserCheck.h"

using namespace std::chrono_literals;
using namespace korvane;
namespace evpb = proto::korvane::ds::sensorevents;
namespace sspb = proto::korvane::ds::sensorsetting;

namespace {

// Each test boots the simulated stack, builds a SensorBackendModule on a freshly migrated scratch
// database and waits until the polled sensors are listed. It then calls the type handlers directly
// and compares their return codes and replies with what the database, the event stream and the
// summary cache show. The fixture owns the database and the module, and its helpers share them, so
// startWith has to run before a handler, streamedSummaries or the cache is used. The return codes
// differ by operation: a missing sensor is 2 for reading and updating settings but 3 for a reset.
const char* kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "B1": {"kind": "orp", "serial": "R1"}}})";
const std::string kPh = "1105-PH1";
const std::string kOrp = "6123-R1";
// Two different users, so that a stored version shows which call wrote it: a row with the editor's
// id can't come from a call made as the creator.
const std::string kCreator = "11111111-0000-4000-8000-000000000001";
const std::string kEditor = "11111111-0000-4000-8000-000000000002";

struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// Both users get the same name, so only the uuid tells them apart in the stored rows.
sspb::SensorSettingsRequestContext byUser(const std::string& uuid) {
    sspb::SensorSettingsRequestContext context;
    context.set_user_uuid(uuid);
    context.set_user_name("tester");
    return context;
}

}  // namespace

class SensorTypeHandlersE2e : public korvane::testing::SimulatedStack {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // db. TearDown still runs then, and resetting the empty module pointer does nothing.
    void SetUp() override {
        SimulatedStack::SetUp();
        db = korvane::testing::migratedDatabase(scratch.name);
        ASSERT_TRUE(db);
    }
    // The stack with the scenario's sensors and the module polling it until all are listed.
    void startWith(const char* scenario, size_t sensors) {
        startStack(scenario);

        sensor::SensorBackendConfig config;
        // Has to agree with the registeredTypes check at the end of this function, and must
        // include 1 and 4, whose handlers are kept in ph and orp.
        config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
        // The factory captures the fixture and reads db at each call, so the module must be gone
        // before the fixture's db is.
        config.connectionFactory = [this](const std::string& name) { return db->createConnection(name); };
        config.sensorManagerApiClient = std::make_shared<tessaro::vex::VexSensorManagerApiClient>(baseUrl(), 10000);
        config.expectedSensorSchemaVersion = 1;
        config.instrumentIdentityProvider = [] { return std::make_pair(std::string("Bench"), std::string("SN-1")); };
        config.actingUser = std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
        module = std::make_unique<sensor::SensorBackendModule>(config, dir);
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest address;
        address.set_ip_address("127.0.0.1:" + std::to_string(port));
        proto::korvane::ds::status::RequestStatus status;
        // The address is set and its status checked before polling starts, so a refused address
        // fails here and not as a timeout in the wait below.
        module->measurementManager()->setSensorManagerIpAddress(address, status);
        ASSERT_TRUE(status.successfull());
        module->startPolling();
        // Waits for the exact number of sensors, not for at least that many. On a timeout the
        // daemon's own output is printed with the failure.
        ASSERT_TRUE(eventually([&] { return module->sensorManager()->GetSensors().size() == sensors; }, 20s))
            << probelinkd->output();
        ph = module->sensorTypeRegistry()->handlerFor(1);
        orp = module->sensorTypeRegistry()->handlerFor(4);
        ASSERT_EQ(module->sensorTypeRegistry()->registeredTypes(), (std::set<int>{1, 2, 3, 4, 5, 6}));
    }
    // The summaries of the first data update that lists the given number of sensors.
    std::map<std::string, evpb::CalibrationSummary> streamedSummaries(size_t sensors) {
        // Returns an empty map when no fitting event arrives within 15 seconds, so callers check
        // the size first.
        auto subscription = module->measurementManager()->sensorEventBroadcaster().subscribe({});
        std::map<std::string, evpb::CalibrationSummary> byId;
        evpb::SensorEvent event;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (byId.empty() && std::chrono::steady_clock::now() < deadline) {
            // The summaries are read beside the event pass: the first events of a stream may
            // come before them.
            if (subscription->waitPop(event, 500) && event.event_type() == evpb::SENSOR_DATA_UPDATE &&
                static_cast<size_t>(event.sensors_size()) == sensors &&
                std::all_of(event.sensors().begin(), event.sensors().end(),
                            [](const auto& s) { return s.calibration().available(); })) {
                // The map is filled from one single event, so it never mixes two passes, and being
                // no longer empty it ends the loop. An event with the right number of sensors but
                // one summary still unavailable is passed over.
                for (const auto& s : event.sensors()) byId[s.uuid()] = s.calibration();
            }
        }
        module->measurementManager()->sensorEventBroadcaster().unsubscribe(subscription);
        return byId;
    }
    void TearDown() override {
        // The module goes first, because it polls the simulated stack that the base class then
        // takes down.
        module.reset();
        SimulatedStack::TearDown();
    }
    // A failed statement and an empty result both give "<no row>". A row holding NULL gives an
    // empty string instead, which is what storedVersions returns for a sensor without versions,
    // since string_agg over no rows is NULL.
    std::string scalar(const QString& sql) {
        auto c = db->createConnection("inspect");
        QSqlQuery q(*c);
        const bool ok = q.exec(sql) && q.next();
        return ok ? q.value(0).toString().toStdString() : "<no row>";
    }
    void exec(const QString& sql) {
        auto c = db->createConnection("change");
        QSqlQuery q(*c);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The stored settings versions of a sensor: version and editing user, oldest first.
    std::string storedVersions(const std::string& sensorId) {
        // Searches by the part after the first dash, so "1105-PH1" looks for "PH1". Each version
        // reads "version:editor:creator", joined by commas. The coalesce calls matter because ||
        // with a NULL operand gives NULL, and string_agg would drop that version silently. The
        // cast to int sorts version 10 after 9. QString::arg has no escape for a doubled percent
        // sign, so the pattern becomes '%%PH1%%', which LIKE matches just as '%PH1%'.
        return scalar(QString("SELECT string_agg(v.version || ':' || coalesce(v.edited_by_user_uuid, '') || ':' || "
                              "coalesce(d.created_by_user_uuid, ''), ',' ORDER BY v.version::int) "
                              "FROM t_device_settings_version v JOIN t_device_settings d USING (device_settings_id) "
                              "WHERE d.relationship_with_known_devices IN (SELECT known_devices_id FROM t_known_devices "
                              "WHERE serial_number = '%1' OR known_devices_id LIKE '%%%1%%')")
                          .arg(QString::fromStdString(sensorId.substr(sensorId.find('-') + 1))));
    }

    // Declared before db and therefore destroyed after it, so the manager is released before the
    // scratch database it works on.
    dbtest::ScratchDatabase scratch{"sensor_handlers"};
    std::shared_ptr<dbcore::DbCoreManager> db;
    std::unique_ptr<sensor::SensorBackendModule> module;
    std::shared_ptr<sensor::SensorTypeHandler> ph;
    std::shared_ptr<sensor::SensorTypeHandler> orp;
};

TEST_F(SensorTypeHandlersE2e, PhSettingsAreWrittenReadBackAndStoredAsVersions) {
    startWith(kScenario, 2);
    sspb::SensorSettings current;
    ASSERT_EQ(ph->getSettings(kPh, &current), 0);
    EXPECT_EQ(current.identity().unique_id(), kPh);
    ASSERT_TRUE(current.has_ph());
    EXPECT_TRUE(current.calibration().available());

    sspb::SensorSettings request;
    request.mutable_identity()->set_unique_id("");  // taken from the settings' own info
    *request.mutable_ph() = current.ph();
    request.mutable_ph()->set_decimal_point(3);
    // 10 is sent together with the switch off, so it must not come back: the read below gives 7.
    request.mutable_ph()->set_calibration_interval(10);
    request.mutable_ph()->set_calibration_interval_active_status(false);
    ASSERT_EQ(ph->updateSettings(request, byUser(kCreator)), 0);

    sspb::SensorSettings after;
    ASSERT_EQ(ph->getSettings(kPh, &after), 0);
    EXPECT_EQ(after.ph().decimal_point(), 3);
    EXPECT_EQ(after.ph().calibration_interval(), 7);  // the sensor holds 0: the default, switched off
    EXPECT_FALSE(after.ph().calibration_interval_active_status());
    EXPECT_FALSE(after.ph().is_on_default());

    // The same field with the switch on is kept: 14 goes in and 14 comes out.
    request.mutable_ph()->set_calibration_interval(14);
    request.mutable_ph()->set_calibration_interval_active_status(true);
    ASSERT_EQ(ph->updateSettings(request, byUser(kEditor)), 0);
    ASSERT_EQ(ph->getSettings(kPh, &after), 0);
    EXPECT_EQ(after.ph().calibration_interval(), 14);
    EXPECT_TRUE(after.ph().calibration_interval_active_status());
    // The first record with its creator, the next with the editor.
    const std::string versions = storedVersions(kPh);
    EXPECT_NE(versions.find("1:"), std::string::npos) << versions;
    EXPECT_NE(versions.find(kEditor), std::string::npos) << versions;
    EXPECT_NE(versions.find(kCreator), std::string::npos) << versions;

    // The failure codes: another type's settings, a sensor that is not there.
    sspb::SensorSettings orpRequest;
    // The id names a pH sensor that exists, so only the kind of settings in the request can cause
    // the 1.
    orpRequest.mutable_orp()->mutable_sensor_setting_info()->set_unique_id(kPh);
    EXPECT_EQ(ph->updateSettings(orpRequest, byUser(kEditor)), 1);
    // The pH member still carries the id of the real sensor. The 2 shows that a filled identity
    // wins over it, whereas the empty one above fell back to it.
    request.mutable_identity()->set_unique_id("1105-NOPE");
    EXPECT_EQ(ph->updateSettings(request, byUser(kEditor)), 2);
    sspb::SensorSettings untouched;
    EXPECT_EQ(ph->getSettings("1105-NOPE", &untouched), 2);
    EXPECT_FALSE(untouched.has_ph());
    EXPECT_EQ(ph->resetSettings("1105-NOPE", byUser(kEditor)), 3);

    // A settings record the database refuses: 4 for an update, 3 for a reset.
    exec("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
    exec("CREATE TRIGGER refuse_row BEFORE INSERT ON t_device_settings_version FOR EACH ROW EXECUTE FUNCTION refuse_row()");
    // Back to the existing sensor, or the update would stop at 2 before reaching the database.
    request.mutable_identity()->set_unique_id(kPh);
    EXPECT_EQ(ph->updateSettings(request, byUser(kEditor)), 4);
    EXPECT_EQ(ph->resetSettings(kPh, byUser(kEditor)), 3);
    // Compared with the string taken before the failing calls: none of them left a version behind.
    EXPECT_EQ(storedVersions(kPh), versions);
}

TEST_F(SensorTypeHandlersE2e, PhResetRecordsTheDefaultCalibrationAndHistoryLists) {
    startWith(kScenario, 2);
    ASSERT_EQ(ph->resetSettings(kPh, byUser(kEditor)), 0);
    // COUNT yields a row even when nothing matches, so a missing record shows as "0" and "<no
    // row>" can only mean that the statement failed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_calibrationresults_version WHERE calib_setting_version_id = "
                     "'{481eb69d-a238-4ad2-9b29-a4663d284580}' AND results_value LIKE '%sensor reset%'"),
              "1");
    const auto summary = ph->buildCalibrationSummary(kPh);
    EXPECT_TRUE(summary.answered);
    EXPECT_TRUE(summary.summary.available());
    EXPECT_TRUE(summary.summary.on_default());
    EXPECT_EQ(summary.summary.hmk_initial_slope(), -1.0);

    // A count of zero or below is answered with success and no entries, although the reset has
    // just stored a result, as the call with 5 shows.
    for (int count : {0, -5}) {
        sspb::CalibrationHistoryReply reply;
        EXPECT_EQ(ph->getCalibrationHistory(kPh, count, &reply), 0);
        EXPECT_EQ(reply.entries_size(), 0);
    }
    sspb::CalibrationHistoryReply reply;
    EXPECT_EQ(ph->getCalibrationHistory(kPh, 5, &reply), 0);
    EXPECT_GE(reply.entries_size(), 1);
    EXPECT_EQ(ph->getCalibrationHistory("1105-NOPE", 5, &reply), 3);
}

TEST_F(SensorTypeHandlersE2e, OrpShowsOneDecimalAndAFixedSummary) {
    startWith(kScenario, 2);
    sspb::SensorSettings settings;
    ASSERT_EQ(orp->getSettings(kOrp, &settings), 0);
    EXPECT_EQ(settings.orp().decimal_point(), 1);
    EXPECT_TRUE(settings.calibration().available());
    EXPECT_TRUE(settings.calibration().valid());
    EXPECT_EQ(orp->prepareCalibration(kOrp, byUser(kCreator)), 0);
    EXPECT_EQ(storedVersions(kOrp), "");  // prepareCalibration does not make it known
    sspb::SensorSettings request;
    *request.mutable_orp() = settings.orp();
    // The request has no identity here either; the sensor is found through the info inside the
    // copied ORP settings.
    request.mutable_orp()->set_sensor_name("redox");
    ASSERT_EQ(orp->updateSettings(request, byUser(kCreator)), 0);
    ASSERT_EQ(orp->getSettings(kOrp, &settings), 0);
    EXPECT_EQ(settings.orp().sensor_name(), "redox");
    EXPECT_EQ(orp->resetSettings(kOrp, byUser(kEditor)), 0);
    // The update ran as the creator, so the editor's id can only come from the reset, which
    // therefore stores a version too.
    EXPECT_NE(storedVersions(kOrp).find(kEditor), std::string::npos);
    EXPECT_EQ(orp->resetSettings("6123-NOPE", byUser(kEditor)), 3);
    sspb::CalibrationHistoryReply reply;
    // The ORP history does not look the sensor up: any id gives 0 and an empty list, where the pH
    // handler answers 3.
    EXPECT_EQ(orp->getCalibrationHistory("anything", 9, &reply), 0);
    EXPECT_EQ(reply.entries_size(), 0);
    EXPECT_TRUE(orp->buildCalibrationSummary("6123-NOPE").summary.available());
}

TEST_F(SensorTypeHandlersE2e, EverySensorStreamsItsSummaryAndAChangeShowsInTheNextPass) {
    startWith(kScenario, 2);
    auto byId = streamedSummaries(2);
    // Checked before the lookups below, because operator[] on a missing key would insert a blank
    // summary.
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_TRUE(byId[kPh].available());
    EXPECT_TRUE(byId[kOrp].available());
    EXPECT_TRUE(byId[kOrp].valid());
    EXPECT_TRUE(byId[kOrp].acceptable());
    EXPECT_EQ(byId[kPh].quality_mode(), evpb::QUALITY_MODE_STANDARD);

    // The reset stores a calibration result: the hooks drop the cached summary and the next
    // pass builds it anew.
    const uint64_t before = module->calibrationSummaryCache().generation(kPh);
    ASSERT_EQ(ph->resetSettings(kPh, byUser(kEditor)), 0);
    // Checked without waiting, so the cached summary must be dropped before resetSettings returns.
    // The ORP sensor's generation stays 0: a reset touches only its own sensor's entry.
    EXPECT_GT(module->calibrationSummaryCache().generation(kPh), before);
    EXPECT_EQ(module->calibrationSummaryCache().generation(kOrp), 0u);
    // The cache may be empty until the polling has made another pass, hence the wait.
    EXPECT_TRUE(eventually([&] { return module->calibrationSummaryCache().get(kPh).has_value(); }, 10s));
    EXPECT_TRUE(module->calibrationSummaryCache().get(kPh)->on_default());
}

// The other four simulated types through their handlers: settings read, changed and stored,
// the summary streamed, the history, and the resets that record a default calibration.
TEST_F(SensorTypeHandlersE2e, OxygenConductivityTurbidityAndBodProbesAreServed) {
    startWith(R"({"slots": {"A1": {"kind": "cond", "serial": "C1"}, "A2": {"kind": "oxygen", "serial": "O1"},
                            "B1": {"kind": "turbidity", "serial": "T1"}, "B2": {"kind": "bod", "serial": "B1"}}})",
              4);
    // The type number picks both the handler and the settings member. The interval is what a read
    // shows once the reminder is switched off.
    const struct {
        int type;
        std::string id;
        int32_t defaultInterval;
        bool reset;  // the turbidity factory calibration is not simulated
    } sensors[] = {{3, "3001-C1", 180, true}, {2, "7001-O1", 180, true}, {5, "9001-T1", 30, false}, {6, "7781-B1", 30, true}};
    const auto byId = streamedSummaries(4);
    ASSERT_EQ(byId.size(), 4u);
    // What only the running sensors know: the caps of the oxygen sensor and the BOD probe.
    EXPECT_FALSE(byId.at("7001-O1").cap_serial().empty());
    EXPECT_NE(byId.at("7001-O1").lyr_slope(), 0.0);
    EXPECT_FALSE(byId.at("7781-B1").cap_serial().empty());
    for (const auto& s : sensors) {
        SCOPED_TRACE(s.id);
        ASSERT_EQ(byId.count(s.id), 1u);
        EXPECT_TRUE(byId.at(s.id).available());
        const auto handler = module->sensorTypeRegistry()->handlerFor(s.type);
        sspb::SensorSettings settings;
        ASSERT_EQ(handler->getSettings(s.id, &settings), 0);
        EXPECT_EQ(settings.identity().unique_id(), s.id);
        // The member's field number is the type plus 9: oxygen, type 2, is field 11 and BOD, type
        // 6, is field 15.
        EXPECT_EQ(static_cast<int>(settings.settings_case()), s.type + 9);

        sspb::SensorSettings request = settings;
        // Reflection lets one loop change four different message types. The field names are only
        // resolved at run time, so each of the four messages must have them with these types.
        auto* member = request.GetReflection()->MutableMessage(
            &request, request.GetDescriptor()->FindFieldByNumber(s.type + 9));
        const auto* field = member->GetDescriptor();
        member->GetReflection()->SetString(member, field->FindFieldByName("sensor_name"), "renamed");
        member->GetReflection()->SetBool(member, field->FindFieldByName("calibration_interval_active_status"), false);
        ASSERT_EQ(handler->updateSettings(request, byUser(kCreator)), 0);
        sspb::SensorSettings after;
        ASSERT_EQ(handler->getSettings(s.id, &after), 0);
        const auto& shown = after.GetReflection()->GetMessage(after, after.GetDescriptor()->FindFieldByNumber(s.type + 9));
        EXPECT_EQ(shown.GetReflection()->GetString(shown, field->FindFieldByName("sensor_name")), "renamed");
        EXPECT_EQ(shown.GetReflection()->GetInt32(shown, field->FindFieldByName("calibration_interval")),
                  s.defaultInterval);
        EXPECT_NE(storedVersions(s.id).find("1:"), std::string::npos);

        sspb::CalibrationHistoryReply reply;
        EXPECT_EQ(handler->getCalibrationHistory(s.id, 0, &reply), 0);
        EXPECT_EQ(reply.entries_size(), 0);
        if (s.reset) {
            EXPECT_EQ(handler->resetSettings(s.id, byUser(kEditor)), 0);
            EXPECT_NE(storedVersions(s.id).find(kEditor), std::string::npos);
        }
        // The first five characters keep the type prefix and its dash: "3001-C1" becomes
        // "3001-NOPE", a missing sensor of the same type.
        EXPECT_EQ(handler->getSettings(s.id.substr(0, 5) + "NOPE", &after), 2);
    }
}
