// The settings, date/time and network writes that a permission guards, over real loopback
// channels against korvane-sysgov-sim, with the acting user checked on the user database.
#include "UserManagementFixture.h"

#include "constants/ProductSettingsNames.h"
#include "constants/SettingsNames.h"

#include <fstream>
#include <functional>

#include "SysgovSim.h"
#include "clients/SystemServiceClient.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "datetime/datetimeServiceImpl.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/SettingsPayloadCheck.h"
#include "network/NetworkDatabaseImpl.h"
#include "network/NetworkServiceImpl.h"
#include "projectconfig/ApplicationSettingsConfig.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"
#include "settings/StoredSettingsCheck.h"

using namespace korvane;
using namespace korvane::usermanagement;
using namespace korvane::usermanagement::test;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
namespace appsettings = proto::korvane::ds::appsettings;
namespace systemservice = proto::korvane::ds::systemservice;

namespace {

const std::string PASSWORD = "Secret-1";

// Serves the settings, date/time and network services from one loopback host. All three work on
// one store over the fixture's database and share one ActingUserCheck, and the latter two reach
// the simulator through the same client. The check holds the fixture's setting object, so a test
// turns user management on, off or unreadable by assigning setting->value, without building the
// services again.
class GuardedSettingsWrites : public UserManagementDb {
protected:
    void SetUp() override {
        // Has to run first: db, layer and setting, used below, come from the base fixture.
        UserManagementDb::SetUp();
        store = std::make_shared<dblayer::ApplicationSettingsManagement>(std::make_unique<QSqlDatabase>(db));
        // The fixture's schema steps stop before the CSV export record; it is the delivered default.
        RequestStatus created;
        // The CSV entries of writes() read this record back before they change it, so it must
        // exist before a test runs.
        store->CreateCSVExportSettings(projectconfig::ApplicationSettingsConfig().getDefaultCsvExportSettings(),
                                       &created, QUuid::createUuid(), QUuid::createUuid());
        sim::sysgov::SysgovOptions options;
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the client
        // learns the real one from target() once the simulator has started.
        options.listen = "127.0.0.1:0";
        options.ntpServers = {"ntp.good"};
        // The simulator's record of calls goes here, and systemCalls() counts it.
        options.recordPath = recordPath;
        system = std::make_unique<sim::sysgov::SysgovSim>(options);
        ASSERT_TRUE(system->start());
        auto client = std::make_shared<clients::SystemServiceClient>(
            system->target(), clients::SystemServiceDeadlines{std::chrono::seconds(2), std::chrono::seconds(2)});
        // One check for all three services, so a decision depends on the acting user and the
        // permission and not on which service was asked.
        auto check = std::make_shared<const ActingUserCheck>(layer, setting);
        auto dateTime = std::make_shared<datetime::DateTimeManager>(
            std::make_shared<tessaro::datetime::DateTimeDatabaseImpl>(store), client, check);
        auto network = std::make_shared<network::NetworkManager>(
            std::make_shared<tessaro::network::NetworkDatabaseImpl>(store),
            projectconfig::ApplicationSettingsConfig().getDefaultNetworkSettings(), client, check);
        settingsHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Guarded writes test"});
        // gRPC takes services only before its server is built, so they are added ahead of
        // initialize(); the address is read after it, when the port is known.
        settingsHost->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(store, check, false));
        settingsHost->addService(std::make_shared<datetimeServiceImpl>(dateTime, false));
        settingsHost->addService(std::make_shared<NetworkServiceImpl>(network, false));
        ASSERT_TRUE(settingsHost->initialize());
        auto channel = ::grpc::CreateChannel(settingsHost->address(), ::grpc::InsecureChannelCredentials());
        settingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
        dateTimeStub = ::grpc::korvane::datetime::DateTimeService::NewStub(channel);
        networkStub = ::grpc::korvane::network::NetworkService::NewStub(channel);
    }
    void TearDown() override {
        // googletest runs TearDown even when an ASSERT in SetUp has stopped halfway, so the host
        // may not exist. It goes first, so that no request is being served while the simulator and
        // the store are taken away.
        if (settingsHost) settingsHost->uninitialize();
        settingsHost.reset();
        system.reset();
        // The store holds its own handle on the fixture's database and has to let go of it before
        // the base class tears that down.
        store.reset();
        ::unlink(recordPath.c_str());
        UserManagementDb::TearDown();
    }

    template <class Stub, class Request, class Method>
    static RequestStatus send(Stub& stub, Method method, const Request& request) {
        ::grpc::ClientContext context;
        RequestStatus reply;
        // A refusal travels inside the reply while the call itself ends with OK, so a failure here
        // means trouble in the transport and not a denied write. The ClientContext is new each
        // time because gRPC does not allow one to be reused.
        EXPECT_TRUE(((stub).*method)(&context, request, &reply).ok());
        return reply;
    }

    // The guarded writes, each as the given acting user, with the permission it needs.
    struct Write {
        std::string name;
        // The permission an acting user needs while user management is on; the tests derive the
        // expected answer from it.
        std::string permission;
        // Puts the actor's id into the header as createdbyuseruuid, the field the services take
        // the acting user from, sends the write and returns the reply.
        std::function<RequestStatus(const std::string& actor)> run;
    };
    // The typed updates write the stored record back with only the acting user changed, so the
    // content stays acceptable and a refusal can only come from the check. The NTP and network
    // entries build a small valid request instead. The entries capture this and must not outlive
    // the fixture.
    std::vector<Write> writes() {
        using SettingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
        using DateTimeStub = ::grpc::korvane::datetime::DateTimeService::Stub;
        using NetworkStub = ::grpc::korvane::network::NetworkService::Stub;
        return {
            {"UpdateUserManagementSettings", constants::PERMISSION_USER_MANAGEMENT_NAME,
             [this](const std::string& actor) {
                 // Read when the entry runs and not when the list is built, so each write starts
                 // from what the previous one left.
                 appsettings::UserManagementSettingsResponse current;
                 store->GetUserManagementSettings(&current);
                 auto settings = current.usermanagementsettings();
                 settings.mutable_header()->set_createdbyuseruuid(actor);
                 return send(*settingsStub, &SettingsStub::UpdateUserManagementSettings, settings);
             }},
            {"UpdateAuditTrailSettings", constants::PERMISSION_AUDIT_TRAIL_NAME,
             [this](const std::string& actor) {
                 appsettings::AuditTrailSettingsResponse current;
                 store->GetAuditTrailSettings(&current);
                 auto settings = current.audittrailsettings();
                 settings.mutable_header()->set_createdbyuseruuid(actor);
                 return send(*settingsStub, &SettingsStub::UpdateAuditTrailSettings, settings);
             }},
            {"UpdateDateTimeSettings", constants::PERMISSION_DATE_TIME_NAME,
             [this](const std::string& actor) {
                 appsettings::DateTimeSettingsResponse current;
                 store->GetDateTimeSettings(&current);
                 auto settings = current.datetimesettings();
                 settings.mutable_header()->set_createdbyuseruuid(actor);
                 return send(*settingsStub, &SettingsStub::UpdateDateTimeSettings, settings);
             }},
            {"UpdateCSVExportSettings", constants::PERMISSION_COMMUNICATION_NAME,
             [this](const std::string& actor) {
                 proto::korvane::ds::common::CSVExportSettingsResponse current;
                 store->GetCSVExportSettings(&current);
                 auto settings = current.csvexportsettings();
                 settings.mutable_header()->set_createdbyuseruuid(actor);
                 return send(*settingsStub, &SettingsStub::UpdateCSVExportSettings, settings);
             }},
            genericUpdate(constants::USER_MANAGEMENT_SETTINGS, constants::PERMISSION_USER_MANAGEMENT_NAME),
            genericUpdate(constants::AUDIT_TRAIL_SETTINGS, constants::PERMISSION_AUDIT_TRAIL_NAME),
            genericUpdate(constants::DATE_TIME_SETTINGS, constants::PERMISSION_DATE_TIME_NAME),
            genericUpdate(constants::NETWORK_SETTINGS, constants::PERMISSION_COMMUNICATION_NAME),
            genericUpdate(constants::CSV_EXPORT_SETTINGS, constants::PERMISSION_COMMUNICATION_NAME),
            {"SetNtpServer", constants::PERMISSION_DATE_TIME_NAME,
             [this](const std::string& actor) {
                 systemservice::NtpServerName request;
                 request.mutable_header()->set_createdbyuseruuid(actor);
                 // The simulator is configured with this one NTP server, so an allowed write finds
                 // a name it knows.
                 request.set_ntpservername("ntp.good");
                 return send(*dateTimeStub, &DateTimeStub::SetNtpServer, request);
             }},
            {"EnableDisableNtpServer", constants::PERMISSION_DATE_TIME_NAME,
             [this](const std::string& actor) {
                 systemservice::NtpServerStatus request;
                 request.mutable_header()->set_createdbyuseruuid(actor);
                 request.set_ntpstatus(false);
                 return send(*dateTimeStub, &DateTimeStub::EnableDisableNtpServer, request);
             }},
            {"SetNetworkSettings", constants::PERMISSION_COMMUNICATION_NAME,
             [this](const std::string& actor) {
                 appsettings::NetworkSettings request;
                 request.mutable_header()->set_createdbyuseruuid(actor);
                 // With DHCP off the request carries a fixed address and mask, a complete static
                 // configuration.
                 request.set_dhcp_status(false);
                 request.set_ip_address("192.168.10.20");
                 request.set_subnetmask("255.255.255.0");
                 return send(*networkStub, &NetworkStub::SetNetworkSettings, request);
             }},
        };
    }

    // The stored record of a typed name written back unchanged through the generic update.
    Write genericUpdate(const std::string& name, const std::string& permission) {
        using SettingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
        // The name is captured by value because the lambda runs after the caller's reference may
        // have ended.
        return {"UpdateGenericSetting " + name, permission, [this, name](const std::string& actor) {
                    // Fetched at run time, so the payload is the one last stored and is known to
                    // read back.
                    appsettings::GenericSetting setting = stored(name);
                    setting.mutable_header()->set_createdbyuseruuid(actor);
                    return send(*settingsStub, &SettingsStub::UpdateGenericSetting, setting);
                }};
    }
    // Asks the store directly and not the service, so a test can look at a record whatever the
    // acting user check would say. If the read fails, the test is marked as failed and the caller
    // gets an empty record.
    appsettings::GenericSetting stored(const std::string& name) {
        appsettings::GenericSettingRequest request;
        request.set_name(name);
        appsettings::GenericSettingResponse current;
        store->GetGenericSetting(request, &current);
        EXPECT_TRUE(current.status().successfull()) << name;
        return current.setting();
    }

    // Counts the lines of the simulator's record. Before the simulator has written anything the
    // file may not exist; the stream then yields nothing and the count is 0.
    std::size_t systemCalls() const {
        std::ifstream in(recordPath);
        return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
    }
    // The count comes back as text and is only compared with an earlier one; an unchanged count
    // shows that a refused write added no version.
    std::string storedVersions() { return scalar("SELECT COUNT(*) FROM t_ApplicationSettings_version"); }

    // The process id keeps test processes that run side by side from counting each other's calls.
    std::string recordPath = "/tmp/guarded_writes_calls_" + std::to_string(::getpid()) + ".jsonl";
    std::shared_ptr<dblayer::ApplicationSettingsManagement> store;
    std::unique_ptr<sim::sysgov::SysgovSim> system;
    std::shared_ptr<grpcserver::GrpcHost> settingsHost;
    std::unique_ptr<::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub> settingsStub;
    std::unique_ptr<::grpc::korvane::datetime::DateTimeService::Stub> dateTimeStub;
    std::unique_ptr<::grpc::korvane::network::NetworkService::Stub> networkStub;
};

TEST_F(GuardedSettingsWrites, ActingUserDecisionTableWithUserManagementOnAndOff) {
    // Maps a state's name to a user id. The unknown actor is a fresh UUID with no user behind it,
    // so it is well formed and still matches nobody.
    std::map<std::string, std::string> actors{{"unknown", QUuid::createUuid().toString().toStdString()},
                                              {"without permission", createUser("guest", PASSWORD, constants::ROLE_GUEST_ID)},
                                              {"lab manager", createUser("manager", PASSWORD, constants::ROLE_LAB_MANAGER_ID)},
                                              {"with permission", createUser("admin", PASSWORD)}};
    for (const char* flag : {"inactive", "locked", "blocked"}) {
        const std::string id = createUser(flag, PASSWORD);
        // Exactly one flag is off the normal in each user: "locked" stays active and unblocked
        // with is_locked set. These users are created in the same way as the one with permission,
        // so a refusal comes from the flag and not from a missing role.
        um::User changed = user(id);
        changed.set_is_active(std::string(flag) != "inactive");
        changed.set_is_locked(std::string(flag) == "locked");
        changed.set_is_blocked(std::string(flag) == "blocked");
        ASSERT_EQ(update(changed), um::kOk);
        actors[flag] = id;
    }
    // The Lab Manager role holds neither "User management" nor "Setting - Date / Time".
    const auto expectedWhileOn = [](const std::string& actor, const std::string& permission) {
        if (actor == "with permission") return um::kOk;
        if (actor == "without permission") return um::kInvalidPermission;
        if (actor == "lab manager") {
            // As a result the Lab Manager may save the audit trail, CSV export and network
            // settings but is refused, for example, SetNtpServer, which needs the date and time
            // permission.
            const bool held = permission == constants::PERMISSION_AUDIT_TRAIL_NAME ||
                              permission == constants::PERMISSION_COMMUNICATION_NAME;
            return held ? um::kOk : um::kInvalidPermission;
        }
        // What remains is unknown, inactive, locked and blocked. They are refused as users, before
        // a permission counts, so the inactive user's role does not help.
        return um::kInvalidUser;
    };
    // The refusal says which check failed.
    const auto expectedReason = [](const std::string& actor) -> std::string {
        // An unknown user and a locked one share a status code; only the text tells them apart,
        // which is why it is checked as well.
        if (actor == "unknown") return "the acting user is not known";
        if (actor == "without permission" || actor == "lab manager") return "the acting user lacks the permission";
        return "the acting user cannot act";
    };
    // Runs 12 writes for 7 actors in both modes, 168 calls in all. While off, all 84 must pass,
    // even for the unknown actor. While on, 18 pass: 12 for the user with permission and 6 for the
    // Lab Manager.
    for (const bool enabled : {false, true}) {
        setting->value = enabled;
        for (const auto& write : writes()) {
            for (const auto& [state, actor] : actors) {
                const StatusCode expected = enabled ? expectedWhileOn(state, write.permission) : um::kOk;
                // Both counts are taken right before the call because allowed writes in earlier
                // rounds may have raised them.
                const std::size_t callsBefore = systemCalls();
                const std::string versionsBefore = storedVersions();
                const RequestStatus reply = write.run(actor);
                const std::string what = write.name + " as " + state + (enabled ? ", on" : ", off");
                EXPECT_EQ(codeOf(reply), expected) << what;
                EXPECT_EQ(reply.successfull(), expected == um::kOk) << what << " " << reply.error().text();
                if (expected != um::kOk) {
                    EXPECT_NE(reply.error().text().find(expectedReason(state)), std::string::npos)
                        << what << ": " << reply.error().text();
                    // The check has to come before any effect: a refused write may neither reach
                    // the system service nor leave a new version in the store.
                    EXPECT_EQ(systemCalls(), callsBefore) << what;
                    EXPECT_EQ(storedVersions(), versionsBefore) << what;
                }
            }
        }
    }
}

// A Guest cannot reach a guarded record by its name through the generic RPCs: neither a
// rewrite (user management switched off, say) nor a second record of the name.
TEST_F(GuardedSettingsWrites, GenericWritesOfGuardedRecordsAreRefusedToAGuest) {
    using SettingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
    const std::string guest = createUser("guest", PASSWORD, constants::ROLE_GUEST_ID);
    setting->value = true;
    for (const std::string& name : {constants::USER_MANAGEMENT_SETTINGS, constants::AUDIT_TRAIL_SETTINGS,
                                    constants::DATE_TIME_SETTINGS, constants::NETWORK_SETTINGS,
                                    constants::CSV_EXPORT_SETTINGS}) {
        const std::string versionsBefore = storedVersions();
        const std::string itemsBefore = scalar("SELECT COUNT(*) FROM t_ApplicationSettings");
        // Starts from the real stored record, so name and header are right and the acting user is
        // the reason left for refusing.
        appsettings::GenericSetting changed = stored(name);
        const std::string payloadBefore = changed.json_payload();
        changed.set_json_payload(R"({"enabled":false,"userManagementEnabled":false})");
        changed.mutable_header()->set_createdbyuseruuid(guest);
        EXPECT_EQ(codeOf(send(*settingsStub, &SettingsStub::UpdateGenericSetting, changed)), um::kInvalidPermission)
            << name;
        // Creating is tried with the same name, since a second record could otherwise stand in for
        // the guarded one without an update.
        EXPECT_EQ(codeOf(send(*settingsStub, &SettingsStub::CreateGenericSetting, changed)), um::kInvalidPermission)
            << name;
        // Leaving the actor out differs from naming an unknown one: the code is the same, but the
        // text says that nobody was given.
        changed.mutable_header()->clear_createdbyuseruuid();
        const RequestStatus anonymous = send(*settingsStub, &SettingsStub::UpdateGenericSetting, changed);
        EXPECT_EQ(codeOf(anonymous), um::kInvalidUser) << name;
        EXPECT_NE(anonymous.error().text().find("no acting user was given"), std::string::npos) << name;
        EXPECT_EQ(storedVersions(), versionsBefore) << name;
        // The version count alone would not show a second record of the name, so the records are
        // counted too, and the payload is compared with the one kept before the attempts.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApplicationSettings"), itemsBefore) << name;
        EXPECT_EQ(stored(name).json_payload(), payloadBefore) << name;
    }
    // A record of a name no typed write guards stays open to generic writes.
    appsettings::GenericSetting own;
    // Still the same guest with user management on, which shows that the refusals above hang on
    // the record's name and not on the generic call.
    own.set_name("GuestNotes");
    own.set_json_payload("{}");
    own.mutable_header()->set_createdbyuseruuid(guest);
    EXPECT_TRUE(send(*settingsStub, &SettingsStub::CreateGenericSetting, own).successfull());
}

TEST_F(GuardedSettingsWrites, AnUnreadableSettingCountsAsOn) {
    const std::string guest = createUser("guest", PASSWORD, constants::ROLE_GUEST_ID);
    // No value stands for a setting that could not be read. Treating that as off would let every
    // write through, so the guest must get the same refusal as with user management on.
    setting->value = std::nullopt;
    for (const auto& write : writes()) {
        EXPECT_EQ(codeOf(write.run(guest)), um::kInvalidPermission) << write.name;
        EXPECT_EQ(codeOf(write.run("")), um::kInvalidUser) << write.name;
    }
    // The count can be compared with zero because TearDown deletes the record file; without that,
    // earlier tests of this process would have left their calls under the same name.
    EXPECT_EQ(systemCalls(), 0u);
}

// A generic write stores only a payload that reads back as its record, whoever writes it and
// whether the record exists yet; the refusal names the record.
TEST_F(GuardedSettingsWrites, GenericWritesOfAPayloadThatDoesNotReadAsItsRecordAreRefused) {
    using SettingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
    // The writer holds the permissions, so the payload is the only thing left to refuse, with user
    // management on as well as off.
    const std::string admin = createUser("admin", PASSWORD);
    const std::vector<std::string> names{
        constants::DATE_TIME_SETTINGS,      constants::USER_MANAGEMENT_SETTINGS, constants::KEYBOARD_LAYOUT_SETTINGS,
        constants::NETWORK_SETTINGS,        constants::AUDIT_TRAIL_SETTINGS,     constants::SYSTEM_EXPORT_SETTINGS,
        constants::DISPLAY_SCREEN_SETTINGS, constants::CSV_EXPORT_SETTINGS,      constants::LANGUAGE_SETTINGS,
        constants::MISC_SETTINGS,           constants::ACTIVE_METHOD_SETTINGS};
    const std::vector<std::string> withAReader = dblayer::recordsWithAReader();
    // Keeps the list above complete: a record that gains a reader in dblayer fails here until it
    // is added to names. Sets are compared, so order does not matter.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(withAReader.begin(), withAReader.end()));
    for (const bool enabled : {false, true}) {
        setting->value = enabled;
        for (const std::string& name : names) {
            // Three ways to be unreadable: no JSON at all, valid JSON that is an array and not an
            // object, and an object that breaks off after a comma. With 11 names and two modes
            // this makes 66 cases, each tried as update, as create and directly on the store.
            for (const char* payload : {"kaputt", "[]", "{\"enabled\":\"yes\",\"auditTrailActive\":1,"}) {
                const std::string versionsBefore = storedVersions();
                appsettings::GenericSetting written;
                // Carries only name, payload and actor, so the refusal has to be decided from the
                // name and its payload.
                written.set_name(name);
                written.set_json_payload(payload);
                written.mutable_header()->set_createdbyuseruuid(admin);
                const std::string what = name + " " + payload + (enabled ? ", on" : ", off");
                for (const auto method : {&SettingsStub::UpdateGenericSetting, &SettingsStub::CreateGenericSetting}) {
                    const RequestStatus reply = send(*settingsStub, method, written);
                    EXPECT_FALSE(reply.successfull()) << what;
                    // The whole text is compared, so the refusal must name this very record and
                    // not merely report some failure.
                    EXPECT_EQ(reply.error().text(), dblayer::unreadablePayloadText(name)) << what;
                }
                EXPECT_EQ(storedVersions(), versionsBefore) << what;
                // The store refuses it on its own as well, for every path that reaches it.
                RequestStatus direct;
                // Goes past the service and its acting user check, so the refusal seen here is the
                // store's own.
                store->UpdateGenericSetting(written, &direct);
                EXPECT_EQ(direct.error().text(), dblayer::unreadablePayloadText(name)) << what;
                EXPECT_EQ(storedVersions(), versionsBefore) << what;
            }
        }
    }
}

// With user management off, a write that names nobody is stored as the default user's.
TEST_F(GuardedSettingsWrites, AWriteThatNamesNobodyIsStoredAsTheDefaultUsers) {
    setting->value = false;
    // The record stays as stored and only its acting user is taken out, so the write is ordinary
    // except that it names nobody.
    appsettings::GenericSetting written = stored(constants::CSV_EXPORT_SETTINGS);
    written.mutable_header()->clear_createdbyuseruuid();
    using SettingsStub = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
    ASSERT_TRUE(send(*settingsStub, &SettingsStub::UpdateGenericSetting, written).successfull());
    // Compared as UUIDs and not as text, so braces or letter case make no difference. The request
    // left out createdbyuseruuid; the stored version shows the writer as editedbyuseruuid.
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(stored(constants::CSV_EXPORT_SETTINGS).header().editedbyuseruuid())),
              QUuid::fromString(QString::fromStdString(constants::DEFAULT_USER_ID)));
}

// What an older release or a hand edit left in the store is found with its way out.
TEST_F(GuardedSettingsWrites, TheStoredSettingsCheckFindsUnreadableRecordsAndTheTrailWithoutUserManagement) {
    // The baseline: the settings a fresh fixture holds raise no problem, so whatever is reported
    // later comes from the edits below.
    EXPECT_TRUE(applicationsettings::storedSettingsProblems(*store).empty());
    // Writes by SQL because the store refuses an unreadable payload, so this state cannot be
    // produced through it.
    const auto setStored = [this](const std::string& name, const std::string& payload) {
        QSqlQuery q(db);
        // Joins through current_version_id, so only the version in force changes and older ones
        // stay. Braces are trimmed on both sides, so an id matches whether or not it is stored
        // with them.
        q.prepare("UPDATE t_ApplicationSettings_version v SET settings_value = ? FROM t_ApplicationSettings a "
                  "WHERE trim(both '{}' from v.applicationsettings_version_id) = trim(both '{}' from a.current_version_id) "
                  "AND a.settings_name = ?");
        q.addBindValue(QString::fromStdString(payload));
        q.addBindValue(QString::fromStdString(name));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Zero rows would mean that nothing was edited, and the checks that follow would judge the
        // old settings.
        ASSERT_EQ(q.numRowsAffected(), 1) << name;
    };
    setStored(constants::AUDIT_TRAIL_SETTINGS, "kaputt");
    std::vector<std::string> problems = applicationsettings::storedSettingsProblems(*store);
    // Has to be an ASSERT, because problems[0] is read next and must exist.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("The stored AuditTrailSettings cannot be read. Save the setting again"),
              std::string::npos)
        << problems[0];
    // Both payloads are readable again; what is wrong now is the pair, an active audit trail while
    // user management is off.
    setStored(constants::AUDIT_TRAIL_SETTINGS, R"({"auditTrailActive":true})");
    setStored(constants::USER_MANAGEMENT_SETTINGS, R"({"userManagementEnabled":false})");
    problems = applicationsettings::storedSettingsProblems(*store);
    // Comparing the whole list also shows that the complaint about the unreadable record is gone
    // once it can be read again.
    EXPECT_EQ(problems, std::vector<std::string>{applicationsettings::TRAIL_ON_USER_MANAGEMENT_OFF_STORED_TEXT});
    // Switching user management on is enough to settle the conflict; the audit trail stays active.
    setStored(constants::USER_MANAGEMENT_SETTINGS, R"({"userManagementEnabled":true})");
    EXPECT_TRUE(applicationsettings::storedSettingsProblems(*store).empty());
}

}  // namespace
