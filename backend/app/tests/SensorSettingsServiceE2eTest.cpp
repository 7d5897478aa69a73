// The sensor settings service over a real loopback channel, in front of the sensor backend
// module on korvane-sim and korvane-probelinkd with a migrated database.
#include "MigratedDatabase.h"
#include "SimulatedStack.h"

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbUserManagement.h"
#include "UnaryCall.h"
#include "grpcserver/GrpcHost.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/SensorBackendModule.h"
#include "sensorsettings/SensorSettingsServiceImpl.h"
#include "constants/UserManagementDefaults.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ManagerStatus.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

using namespace std::chrono_literals;
using namespace korvane;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace smpb = proto::korvane::ds::sensorsmessages;
using Stub = grpc::korvane::sensorsettings::SensorSettingsService::Stub;

namespace {

// Four slots, one sensor each. SetUp waits for exactly four sensors, so a slot added or removed
// here changes that number too. The serials return as the last part of the sensor ids: "PH1" in
// "1105-PH1", "C1" in "3001-C1", "O1" in "7001-O1" and "T1" in "9001-T1".
const char* kScenario = R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "A2": {"kind": "cond", "serial": "C1"},
                            "B1": {"kind": "oxygen", "serial": "O1"}, "B2": {"kind": "turbidity", "serial": "T1"}}})";
const std::string kPh = "1105-PH1";
// No test creates a user with this id. With user management off the writes succeed all the same;
// with it on, it stands for an unknown acting user.
const std::string kUser = "11111111-0000-4000-8000-000000000001";

// The flag is read anew at each question, so a test can turn user management on and off under a
// running host without building the service again.
struct UserManagementSwitch : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return enabled; }
    bool enabled = false;
};

}  // namespace

// Runs the module and the settings service on one host and talks to them through a stub. The
// acting-user check, the sensor manager and the type registry are shared between module and
// service, so both see the same sensors and the same switch. SetUp builds everything anew for each
// test, so names, users and notifications do not carry over.
class SensorSettingsServiceE2e : public korvane::testing::SimulatedStack {
protected:
    void SetUp() override {
        SimulatedStack::SetUp();
        // The scratch database is a member and so exists before SetUp runs; its name is all that
        // the migration needs.
        db = korvane::testing::migratedDatabase(scratch.name);
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs and
        // may find later members null.
        ASSERT_TRUE(db);
        startStack(kScenario);
        users = std::make_shared<dblayer::DbUserManagement>(db->createConnection("users"));
        // One check for both the module and the service, on the switch the tests flip.
        auto check = std::make_shared<usermanagement::ActingUserCheck>(users, userSetting);

        sensor::SensorBackendConfig config;
        config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
        config.connectionFactory = [this](const std::string& name) { return db->createConnection(name); };
        config.sensorManagerApiClient = std::make_shared<tessaro::vex::VexSensorManagerApiClient>(baseUrl(), 10000);
        config.instrumentIdentityProvider = [] { return std::make_pair(std::string("Bench"), std::string("SN-1")); };
        config.actingUser = check;
        module = std::make_unique<sensor::SensorBackendModule>(config, dir);
        // The sensor manager's address is also given at run time, as host and port; the outcome
        // comes back in the status argument, and polling starts only once it is accepted.
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest address;
        address.set_ip_address("127.0.0.1:" + std::to_string(port));
        proto::korvane::ds::status::RequestStatus status;
        module->measurementManager()->setSensorManagerIpAddress(address, status);
        ASSERT_TRUE(status.successfull());
        module->startPolling();
        // Sensors turn up through polling, so their number grows over time. The tests address all
        // four by id straight away and would fail at random without this wait. On a timeout the
        // output of the probe link process is printed.
        ASSERT_TRUE(eventually([&] { return module->sensorManager()->GetSensors().size() == 4; }, 20s))
            << probelinkd->output();

        auto manager = std::make_shared<sensorsettings::SensorSettingsManager>(
            module->sensorSettingDb(), module->calibrationDb(), module->sensorManager());
        // The callback records the ids the service reports as changed, in order and with repeats,
        // so the tests can count notifications as well as name them.
        SensorSettingsServiceDeps deps{module->sensorTypeRegistry(), module->sensorManager(),
                                       [this](const std::string& id) { notified.push_back(id); }, check};
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Settings test"});
        // Added before the host is initialized; the address for the channel is read only after
        // that.
        host->addService(std::make_shared<SensorSettingsServiceImpl>(manager, deps, false));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::sensorsettings::SensorSettingsService::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // Null when SetUp stopped early. The host goes first so that no call can reach the service
        // while the module behind it is being destroyed; the base class comes last, after the
        // module that talks to its simulated sensors.
        if (host) host->uninitialize();
        module.reset();
        users.reset();
        SimulatedStack::TearDown();
    }

    // Request and Response are deduced from the stub method passed in, so a request of the wrong
    // type does not compile.
    template <typename Request, typename Response>
    Response call(::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Response*),
                  const Request& request) {
        return korvane::testsupport::unaryCall(*stub, rpc, request);
    }
    // The settings the sensor holds, read over the channel.
    template <typename Settings>
    Settings read(smpb::SENSOR_TYPE type, const std::string& id) {
        // The request carries a settings message with nothing but the sensor's id, packed into an
        // Any. Its message type has to fit `type`, as the reply is unpacked into the same kind of
        // message.
        sspb::SensorSettingsPayload payload;
        payload.set_sensor_type(type);
        Settings settings;
        settings.mutable_sensor_setting_info()->set_unique_id(id);
        payload.mutable_sensor_setting()->PackFrom(settings);
        const auto reply = call(&Stub::GetSensorCurrentPersistedSetting, payload);
        // EXPECT rather than ASSERT, since gtest's fatal checks work only in functions that return
        // void. After a failure the caller still gets a settings object, which need not hold the
        // sensor's values.
        EXPECT_TRUE(reply.status().successfull()) << id;
        EXPECT_TRUE(reply.sensor_setting_payload().sensor_setting().UnpackTo(&settings)) << id;
        return settings;
    }
    template <typename Settings>
    bool write(smpb::SENSOR_TYPE type, const Settings& settings) {
        // No header is set, so no acting user is named; this helper is for tests with user
        // management off.
        sspb::SensorSettingsPayload payload;
        payload.set_sensor_type(type);
        payload.mutable_sensor_setting()->PackFrom(settings);
        const auto reply = call(&Stub::UpdateSensorPersistentSetting, payload);
        // Writing to the sensor creates no version of stored settings, so the reply must not carry
        // a pair of version ids.
        EXPECT_FALSE(reply.has_itemversionuuidpair());
        return reply.status().successfull();
    }
    template <typename Settings>
    void roundTrip(smpb::SENSOR_TYPE type, const std::string& id) {
        SCOPED_TRACE(id);
        // Starts from what the sensor holds and changes a few fields, so the rest is written back
        // as it was.
        Settings current = read<Settings>(type, id);
        EXPECT_EQ(current.sensor_setting_info().unique_id(), id);
        current.set_is_on_default(false);
        // The name takes the first four characters of the id: "1105-PH1" gives "Bench 1105".
        current.set_sensor_name("Bench " + id.substr(0, 4));
        // Picks an interval that differs from the present one: 9 becomes 11, anything else becomes
        // 9. A write that did nothing would therefore show up in the second read.
        current.set_calibration_interval(current.calibration_interval() == 9 ? 11 : 9);
        // Leaves only this sensor's round trip on a failure; the test goes on with the next type.
        ASSERT_TRUE(write(type, current));
        const Settings after = read<Settings>(type, id);
        EXPECT_EQ(after.sensor_name(), current.sensor_name());
        EXPECT_EQ(after.calibration_interval(), current.calibration_interval());
    }
    sspb::SensorSettingsReply settingsOf(const std::string& id) {
        proto::korvane::ds::common::UniqueID request;
        request.set_uuid(id);
        return call(&Stub::GetSensorSettings, request);
    }

    // An active user of the role, stored straight into the user tables.
    std::string createUser(const std::string& name, const std::string& roleId, const std::string& roleVersionId) {
        proto::korvane::ds::usermanagement::User user;
        // Item and version get separate random ids. WithoutBraces drops the braces Qt puts around
        // a UUID by default.
        user.mutable_header()->set_itemuuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        user.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        user.mutable_header()->set_name(name);
        user.mutable_header()->set_version("1");
        user.set_is_active(true);
        // The role is referenced by its item id together with its version id, so the two arguments
        // have to belong to the same role.
        user.mutable_role_uuid()->set_itemuuid(roleId);
        user.mutable_role_uuid()->set_versionuuid(roleVersionId);
        proto::korvane::ds::common::CreateUpateResponse reply;
        // Goes to the user tables directly and not through a service, so no acting user is needed,
        // whatever the switch says.
        users->CreateUser(user, &reply);
        EXPECT_TRUE(reply.status().successfull()) << reply.status().error().text();
        // The item id, not the version id, is what a request names as its acting user.
        return user.header().itemuuid();
    }

    // Declared before the database manager and so destroyed after it.
    dbtest::ScratchDatabase scratch{"sensor_settings_service"};
    std::shared_ptr<dbcore::DbCoreManager> db;
    std::shared_ptr<dblayer::DbUserManagement> users;
    // Created with the fixture, so each test starts with user management off.
    std::shared_ptr<UserManagementSwitch> userSetting = std::make_shared<UserManagementSwitch>();
    std::unique_ptr<sensor::SensorBackendModule> module;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
    std::vector<std::string> notified;
};

TEST_F(SensorSettingsServiceE2e, SettingsOfEverySimulatedTypeRoundTripThroughTheSensor) {
    // The message type, the type code and the id have to match in each line; the mismatched case
    // follows further down.
    roundTrip<sspb::SensorSettingsPh>(smpb::TYPE_PH, kPh);
    roundTrip<sspb::SensorSettingsConductivity>(smpb::TYPE_CONDUCTIVITY, "3001-C1");
    roundTrip<sspb::SensorSettingsLyr>(smpb::TYPE_LYR, "7001-O1");
    roundTrip<sspb::SensorSettingsTurbidity>(smpb::TYPE_TURBIDITY, "9001-T1");
    EXPECT_EQ(read<sspb::SensorSettingsTurbidity>(smpb::TYPE_TURBIDITY, "9001-T1").sensor_setting_info().sensor_type(),
              smpb::TYPE_TURBIDITY);

    // A type without reader answers no status; a sensor of another type a failed one.
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(smpb::TYPE_AIRPRESSURE);
    // Two kinds of refusal are told apart: here the status field is missing altogether, while the
    // conductivity sensor asked for as pH below gets a status that says failed and no settings.
    EXPECT_FALSE(call(&Stub::GetSensorCurrentPersistedSetting, payload).has_status());
    sspb::SensorSettingsPh ph;
    ph.mutable_sensor_setting_info()->set_unique_id("3001-C1");
    payload.set_sensor_type(smpb::TYPE_PH);
    payload.mutable_sensor_setting()->PackFrom(ph);
    const auto wrongType = call(&Stub::GetSensorCurrentPersistedSetting, payload);
    EXPECT_FALSE(wrongType.status().successfull());
    EXPECT_FALSE(wrongType.has_sensor_setting_payload());
    // The four round trips have written to the sensors by now, so this also shows that the untyped
    // write does not notify.
    EXPECT_TRUE(notified.empty());
}

TEST_F(SensorSettingsServiceE2e, TypedCallsAnswerTheirCodesAndNotifyAfterChanges) {
    const auto unknown = settingsOf("9999-NONE");
    EXPECT_EQ(unknown.error(), sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE);
    EXPECT_FALSE(unknown.status().successfull());
    EXPECT_FALSE(unknown.has_settings());

    auto current = settingsOf(kPh);
    // Fatal, because the settings read here are the basis of the update further down.
    ASSERT_EQ(current.error(), sspb::SETTINGS_ERROR_NONE);
    EXPECT_TRUE(current.status().successfull());
    ASSERT_TRUE(current.settings().has_ph());

    sspb::UpdateSensorSettingsRequest update;
    update.mutable_context()->set_user_uuid(kUser);
    // The request names a user but holds no settings yet, so there is no type to choose a handler
    // by.
    const auto noType = call(&Stub::UpdateSensorSettings, update);
    EXPECT_EQ(noType.error(), sspb::SETTINGS_ERROR_UNSUPPORTED_TYPE);
    EXPECT_TRUE(notified.empty());

    // No identity: the sensor is named by the settings' own info, and so is the notification.
    *update.mutable_settings()->mutable_ph() = current.settings().ph();
    update.mutable_settings()->mutable_ph()->set_sensor_name("Renamed");
    const auto updated = call(&Stub::UpdateSensorSettings, update);
    EXPECT_EQ(updated.error(), sspb::SETTINGS_ERROR_NONE);
    // Exactly one entry: the refused call before it added nothing, and the id was taken from the
    // info inside the settings.
    EXPECT_EQ(notified, std::vector<std::string>{kPh});
    EXPECT_EQ(settingsOf(kPh).settings().ph().sensor_name(), "Renamed");

    sspb::PrepareSensorCalibrationRequest prepare;
    prepare.set_unique_id(kPh);
    prepare.mutable_context()->set_user_uuid(kUser);
    // Succeeds without a notification; the count checked after the history call is still the 1
    // from the update.
    EXPECT_EQ(call(&Stub::PrepareSensorCalibration, prepare).error(), sspb::SETTINGS_ERROR_NONE);
    sspb::CalibrationHistoryRequest history;
    history.set_unique_id("9999-NONE");
    history.set_number_of_records(3);
    const auto noHistory = call(&Stub::GetCalibrationHistory, history);
    EXPECT_EQ(noHistory.error(), sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE);
    EXPECT_EQ(noHistory.entries_size(), 0);
    EXPECT_EQ(notified.size(), 1u);

    // While user management is on, an unknown acting user changes nothing, and each typed write
    // says so by its code as well as by its status.
    userSetting->enabled = true;
    // A new name, so that a write let through by mistake would be visible when the settings are
    // read again.
    update.mutable_settings()->mutable_ph()->set_sensor_name("Refused");
    sspb::ResetSensorSettingsRequest reset;
    reset.set_unique_id(kPh);
    reset.mutable_context()->set_user_uuid(kUser);
    // The three calls run while the list is being built, before the first check of the loop, and
    // the replies are then examined one by one.
    for (const auto& [name, refused] : std::vector<std::pair<std::string, sspb::SensorSettingsWriteReply>>{
             {"update", call(&Stub::UpdateSensorSettings, update)},
             {"reset", call(&Stub::ResetSensorSettings, reset)},
             {"prepare", call(&Stub::PrepareSensorCalibration, prepare)}}) {
        // The typed code for a refused user is the general database one; only the extended status
        // tells that the user was the reason.
        EXPECT_EQ(refused.error(), sspb::SETTINGS_ERROR_DATABASE) << name;
        EXPECT_FALSE(refused.status().successfull()) << name;
        EXPECT_EQ(usermanagement::extendedStatusOf(refused.status()), proto::korvane::ds::usermanagement::kInvalidUser)
            << name;
    }
    userSetting->enabled = false;
    // Still the name from the accepted update, not "Refused", and still one notification: the
    // three refused writes left no trace.
    EXPECT_EQ(settingsOf(kPh).settings().ph().sensor_name(), "Renamed");
    EXPECT_EQ(notified.size(), 1u);

    // The same request that was refused above now succeeds, so only the switch made the
    // difference. It adds the second notification for the same sensor.
    const auto resetDone = call(&Stub::ResetSensorSettings, reset);
    EXPECT_EQ(resetDone.error(), sspb::SETTINGS_ERROR_NONE);
    EXPECT_EQ(notified, (std::vector<std::string>{kPh, kPh}));

    // A listed sensor whose type has no handler.
    const auto noHandler = settingsOf("9001-T1");
    if (!module->sensorTypeRegistry()->handlerFor(5)) { EXPECT_EQ(noHandler.error(), sspb::SETTINGS_ERROR_UNSUPPORTED_TYPE); }
}

// While user management is on, every write of the service names its acting user in the
// request's header (editor, else creator) and needs "Cal settings"; a refused write changes
// neither the sensor nor the stored settings.
TEST_F(SensorSettingsServiceE2e, EveryWriteNeedsAnActingUserWithCalSettings) {
    namespace um = proto::korvane::ds::usermanagement;
    namespace mvex = proto::korvane::ds::measurement::vex;
    // A known user whose role lacks the permission, as opposed to kUser, who does not exist at
    // all.
    const std::string guest = createUser("guest", constants::ROLE_GUEST_ID, constants::ROLE_GUEST_VERSION_ID);
    const std::string admin = createUser("admin", constants::ROLE_ADMIN_ID, constants::ROLE_ADMIN_VERSION_ID);
    const std::string kLyr = "7001-O1";
    // Builds on the sensor's present settings, so only the name would change if the write went
    // through. The actor goes into one of the two header fields and the other stays unset, which
    // tests each field by itself. The read inside names no user and has to work while user
    // management is on.
    auto phPayload = [&](const std::string& actor, bool asCreator, const std::string& name) {
        sspb::SensorSettingsPh ph = read<sspb::SensorSettingsPh>(smpb::TYPE_PH, kPh);
        ph.set_is_on_default(false);
        ph.set_sensor_name(name);
        sspb::SensorSettingsPayload payload;
        payload.set_sensor_type(smpb::TYPE_PH);
        payload.mutable_sensor_setting()->PackFrom(ph);
        if (asCreator) {
            payload.mutable_header()->set_createdbyuseruuid(actor);
        } else {
            payload.mutable_header()->set_editedbyuseruuid(actor);
        }
        return payload;
    };
    // Reads the cap name back from the sensor's runtime settings, to show later that the refused
    // call did not change it.
    auto lyrCap = [&] {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(kLyr);
        return call(&Stub::GetLyrRuntimeSettings, id).lyr_runtime_settings().cap_name();
    };
    using Status = proto::korvane::ds::status::RequestStatus;
    // One entry per write, called with an actor and a flag for the header field that names it.
    // Each returns a plain request status, so one loop can check them all. A new write of the
    // service belongs in this list.
    const std::vector<std::pair<std::string, std::function<Status(const std::string&, bool)>>> writes{
        {"UpdateSensorPersistentSetting",
         [&](const std::string& actor, bool asCreator) {
             return call(&Stub::UpdateSensorPersistentSetting, phPayload(actor, asCreator, "Changed")).status();
         }},
        {"AddAKnownSensor",
         [&](const std::string& actor, bool asCreator) {
             return call(&Stub::AddAKnownSensor, phPayload(actor, asCreator, "Added")).status();
         }},
        {"UpdateSensorSetting",
         [&](const std::string& actor, bool asCreator) {
             return call(&Stub::UpdateSensorSetting, phPayload(actor, asCreator, "Versioned")).status();
         }},
        {"SetLyrRuntimeSettings",
         [&](const std::string& actor, bool asCreator) {
             mvex::LyrSensorRuntimeSettingUpdateRequest request;
             request.mutable_sensor_id()->set_uuid(kLyr);
             request.mutable_lyr_runtime_settings()->set_cap_name("Refused cap");
             if (asCreator) request.mutable_header()->set_createdbyuseruuid(actor);
             else request.mutable_header()->set_editedbyuseruuid(actor);
             // This call answers with the status itself, not with a reply that holds one.
             return call(&Stub::SetLyrRuntimeSettings, request);
         }},
        {"SetBodRuntimeSettings",
         [&](const std::string& actor, bool asCreator) {
             mvex::BodSensorRuntimeSettingUpdateRequest request;
             // The BOD settings are addressed to the same oxygen sensor; the scenario has none of
             // its own for them.
             request.mutable_sensor_id()->set_uuid(kLyr);
             request.mutable_bod_runtime_settings()->set_cap_coeffs("00");
             if (asCreator) request.mutable_header()->set_createdbyuseruuid(actor);
             else request.mutable_header()->set_editedbyuseruuid(actor);
             return call(&Stub::SetBodRuntimeSettings, request);
         }},
        {"UpdateCalibrationVersionUuidInDeviceSettingVersion",
         [&](const std::string& actor, bool asCreator) {
             proto::korvane::ds::calibration::CalibrationResult result;
             result.set_device_id(kPh);
             // A fresh id, so that it cannot match a calibration version stored before.
             result.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
             if (asCreator) result.mutable_header()->set_createdbyuseruuid(actor);
             else result.mutable_header()->set_editedbyuseruuid(actor);
             return call(&Stub::UpdateCalibrationVersionUuidInDeviceSettingVersion, result);
         }},
        {"PrepareSensorCalibration",  // names its user in the context
         [&](const std::string& actor, bool) {
             // The flag is ignored, as the context has a single user field; the loop below simply
             // sends the same request twice for each actor.
             sspb::PrepareSensorCalibrationRequest request;
             request.set_unique_id(kPh);
             request.mutable_context()->set_user_uuid(actor);
             return call(&Stub::PrepareSensorCalibration, request).status();
         }},
    };

    userSetting->enabled = true;
    // The state before the refused writes, taken once and compared after all of them.
    const std::string nameBefore = read<sspb::SensorSettingsPh>(smpb::TYPE_PH, kPh).sensor_name();
    const std::string capBefore = lyrCap();
    const int knownBefore = call(&Stub::GetAllKnownSensors, google::protobuf::Empty()).uuids_size();
    // Seven writes, three actors and two header fields make 42 calls, and every one must be
    // refused.
    for (const auto& [name, write] : writes) {
        // Pairs each actor with the reason expected: the guest is found but lacks the permission,
        // while kUser is not found at all. Checking the reason keeps a call that fails for some
        // other cause from passing as a refusal.
        for (const auto& [actor, expected] : std::vector<std::pair<std::string, um::StatusCode>>{
                 {guest, um::kInvalidPermission}, {"", um::kInvalidUser}, {kUser, um::kInvalidUser}}) {
            for (const bool asCreator : {false, true}) {
                const Status reply = write(actor, asCreator);
                EXPECT_FALSE(reply.successfull()) << name << " as " << actor;
                EXPECT_EQ(usermanagement::extendedStatusOf(reply), expected) << name << " as " << actor;
            }
        }
    }
    // Compared with the sensor itself and not only with the replies, since a call could report a
    // refusal after having written.
    EXPECT_EQ(read<sspb::SensorSettingsPh>(smpb::TYPE_PH, kPh).sensor_name(), nameBefore);
    EXPECT_EQ(lyrCap(), capBefore);
    // AddAKnownSensor was among the refused calls, so the number of known sensors must not have
    // grown.
    EXPECT_EQ(call(&Stub::GetAllKnownSensors, google::protobuf::Empty()).uuids_size(), knownBefore);
    EXPECT_TRUE(notified.empty());

    // The editor counts before the creator; a user with the permission is let through.
    sspb::SensorSettingsPayload byAdmin = phPayload(admin, false, "By admin");
    byAdmin.mutable_header()->set_createdbyuseruuid(guest);
    EXPECT_TRUE(call(&Stub::UpdateSensorPersistentSetting, byAdmin).status().successfull());
    EXPECT_EQ(read<sspb::SensorSettingsPh>(smpb::TYPE_PH, kPh).sensor_name(), "By admin");
    // The same pair the other way round: a guest as editor is refused although the creator has the
    // permission, so the creator is no fallback once an editor is named.
    sspb::SensorSettingsPayload byGuest = phPayload(guest, false, "By guest");
    byGuest.mutable_header()->set_createdbyuseruuid(admin);
    EXPECT_FALSE(call(&Stub::UpdateSensorPersistentSetting, byGuest).status().successfull());
    sspb::PrepareSensorCalibrationRequest prepare;
    prepare.set_unique_id(kPh);
    prepare.mutable_context()->set_user_uuid(admin);
    // The write that names its user in the context lets the admin through as well, so its refusals
    // above came from the actors and not from the request.
    EXPECT_EQ(call(&Stub::PrepareSensorCalibration, prepare).error(), sspb::SETTINGS_ERROR_NONE);
}
