// The rules of the administration side through korvane-ledgerd as a real process: the audit trail
// goes on only while user management is on, by every settings write; a language is stored only
// when the touch interface offers it; a log-in by an unknown user is told so; and a system import
// while the trail is on reaches the master service only with two approvers who may approve it; an
// export that nobody could log in to is refused before the master service hears of it.
#include "KeystoneCalls.h"
#include "KeystoneSim.h"
#include "LedgerdAlone.h"
#include "LedgerdEnvironment.h"
#include "LedgerdUserSetup.h"
#include "PgTestDatabase.h"
#include "ServiceProcess.h"
#include "StoredSettingPayload.h"
#include "UnaryCall.h"

#include "constants/ApprovalRefusalTexts.h"
#include "constants/ImportRefusalTexts.h"
#include "constants/UserManagementDefaults.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_audittrail_service.grpc.pb.h"
#include "korvane_datatransfer_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"
#include "serviceinit/NamedMutex.h"
#include "usermanagement/ApprovalTrail.h"
#include "usermanagement/ManagerStatus.h"

#include <QString>
#include <QUuid>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace {

namespace app = proto::korvane::ds::appsettings;
namespace at = proto::korvane::ds::audittrail;
namespace common = proto::korvane::ds::common;
namespace dt = proto::korvane::ds::datatransfer;
namespace um = proto::korvane::ds::usermanagement;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using Settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
using Transfer = ::grpc::korvane::datatransfer::DataTransferService::Stub;
using Trail = ::grpc::korvane::audittrail::AuditTrailManagement::Stub;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;
using korvane::testsupport::unaryCall;

// Both texts are compared for equality with the error text of a reply, so a change of wording on
// the service's side has to be made here as well.
const char* const TRAIL_NEEDS_USER_MANAGEMENT = "The audit trail can be switched on only while user management is on";
const char* const USER_MANAGEMENT_STAYS_ON = "User management stays on while the audit trail is active";

// Each test runs against its own ledgerd process, database and simulated master service, built in
// SetUp and removed in TearDown. The tests speak to ledgerd through gRPC stubs, read back what it
// stored, and count what reached the master service from the simulator's record file. The names of
// directory and database depend only on the process id, so tests of one process reuse them and
// rely on TearDown having cleared them.
class AdministrationRulesOverLedgerd : public ::testing::Test {
protected:
    // gRPC takes this variable from the environment of the test process, so it is set before any
    // test opens a channel. The last argument, 1, replaces a value that is already there.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    void SetUp() override {
        std::filesystem::create_directories(storage);
        std::filesystem::create_directories(home / "tmp");
        korvane::sim::keystone::KeystoneOptions options;
        // Port 0 lets the system pick a free port, so the real one is known only after start() and
        // is read from target() below.
        options.listen = "127.0.0.1:0";
        options.recordPath = callsPath();
        master = std::make_unique<korvane::sim::keystone::KeystoneSim>(options);
        ASSERT_TRUE(master->start());
        // The simulator has to be running by now, because its port goes into the environment that
        // ledgerd is started with. The three entries set below replace whatever the helper put
        // under the same keys.
        auto env = korvane::testsupport::ledgerdEnvironment(home.string(), databaseName, pg, "0");
        const std::string target = master->target();
        env["KORVANE_KEYSTONED_GRPC_PORT"] = target.substr(target.rfind(':') + 1);
        env["KORVANE_STORAGE_ROOT"] = storage.string();
        env["TMPDIR"] = (home / "tmp").string();
        int port = 0;
        // A port of 0 means that the start failed, and it is tried up to ten times. If no attempt
        // succeeds, the assertion below ends SetUp with the process's output; the test body is
        // then skipped, but TearDown still runs.
        for (int attempt = 0; attempt < 10 && port == 0; ++attempt) port = startLedgerd(env);
        ASSERT_NE(port, 0) << ledgerd->text();
        channel = ::grpc::CreateChannel("127.0.0.1:" + std::to_string(port), ::grpc::InsecureChannelCredentials());
        settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
        transfer = ::grpc::korvane::datatransfer::DataTransferService::NewStub(channel);
        trail = ::grpc::korvane::audittrail::AuditTrailManagement::NewStub(channel);
    }
    int startLedgerd(const std::map<std::string, std::string>& env) {
        return korvane::testing::startLedgerdAlone(ledgerd, KORVANE_LEDGERD_PATH, home.string(), env);
    }
    void TearDown() override {
        // The process goes first, since it was given the database, the simulator and the directory
        // that are taken away after it. FORCE ends sessions still open on the database, which
        // PostgreSQL would otherwise refuse to drop, and IF EXISTS covers a SetUp that failed
        // before there was one.
        ledgerd.reset();
        master.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(databaseName)));
        std::filesystem::remove_all(home);
    }

    std::string callsPath() const { return (home / "keystone-calls.jsonl").string(); }
    // Reads the record file anew on each call and counts from the start of the test, not from the
    // last question. Calls of other kinds in the record do not change the number.
    int importsReceived() const {
        int imports = 0;
        for (const auto& call : korvane::sim::keystone::test::recordedCalls(callsPath()))
            imports += call.rpc == "ImportDatabase" ? 1 : 0;
        return imports;
    }

    // Asks the service each time and keeps nothing, so a check after a refused write sees what is
    // really in force.
    app::AuditTrailSettings storedTrail() {
        return unaryCall(*settings, &Settings::GetAuditTrailSettings, google::protobuf::Empty()).audittrailsettings();
    }
    RequestStatus switchTrail(bool on, const std::string& by) {
        // The stored settings are read, changed in one field and sent back whole, so that a
        // refusal or a success can only come from the switch and no other setting is reset by the
        // write.
        app::AuditTrailSettings trail = storedTrail();
        trail.set_audit_trail_activated(on);
        trail.mutable_header()->set_createdbyuseruuid(by);
        return unaryCall(*settings, &Settings::UpdateAuditTrailSettings, trail);
    }
    // The second way to write a setting: by its name, with a JSON payload that replaces the one
    // read. The tests send the same forbidden change this way and through the typed call, since a
    // rule kept by only one of them could be got round through the other.
    RequestStatus writeGeneric(const std::string& name, const std::string& payload, const std::string& by) {
        app::GenericSettingRequest request;
        request.set_name(name);
        app::GenericSetting setting = unaryCall(*settings, &Settings::GetGenericSetting, request).setting();
        setting.set_json_payload(payload);
        setting.mutable_header()->set_createdbyuseruuid(by);
        return unaryCall(*settings, &Settings::UpdateGenericSetting, setting);
    }

    // Writes into the database without going through the gRPC services, which makes states
    // possible that their rules refuse, such as the trail on with user management off. A failed
    // assertion leaves only this helper and not the calling test.
    void storeSetting(const QString& name, const QString& payload) {
        ASSERT_TRUE(korvane::testsupport::storeSettingPayload(pg, QString::fromStdString(databaseName), name, payload));
    }

    // The trail's entries in the order of their numbers, as the backend reads them.
    std::vector<at::AuditTrail> trailEntries() {
        at::AuditTrailFilters all;
        // An end date far in the future keeps every entry written during the test within the
        // filter.
        all.set_datato("2999-01-01T00:00:00+0000");
        std::vector<at::AuditTrail> entries;
        const at::UniqueAuditTrailListResponse listed = unaryCall(*trail, &Trail::GetFilterAuditTrails, all);
        // The list gives only ids, so each entry is fetched by a call of its own. This also proves
        // that each listed entry can be read singly, however large the input was that led to it.
        for (const auto& id : listed.uniqueaudittrail()) {
            common::UniqueID unique;
            unique.set_uuid(id.uuid());
            entries.push_back(unaryCall(*trail, &Trail::GetASpecificAuditTrail, unique).audittrail());
        }
        return entries;
    }
    // The registration rules' limit of failed log-ins and what follows it ("USER_BLOCKED", "300_SEC"),
    // stored by the acting user once user management is on.
    void setLockout(const char* maxFailures, const char* after, const std::string& by = {}) {
        using Users = ::grpc::korvane::usermanagement::UserManagementService::Stub;
        auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
        um::RegistrationRulesPolicy rules;
        // The rules arrive packed in a general message, and UnpackTo returns false when it holds
        // another type. Starting from the stored rules keeps those that this helper does not set.
        ASSERT_TRUE(
            unaryCall(*users, &Users::GetRegistrationRulesPolicy, google::protobuf::Empty()).data().UnpackTo(&rules));
        rules.set_max_failed_login_attempts(maxFailures);
        rules.set_after_max_failed_login_attempts(after);
        // Without a user the editor stays as it was read; that is the form used before user
        // management is on.
        if (!by.empty()) rules.mutable_header()->set_editedbyuseruuid(by);
        um::Policy policy;
        policy.set_type(um::kRegistrationRulesPolicy);
        policy.mutable_policy()->PackFrom(rules);
        ASSERT_TRUE(unaryCall(*users, &Users::UpdatePolicy, policy).status().successfull());
    }
    static std::string detail(const at::AuditTrail& entry, const std::string& key) {
        for (const auto& pair : entry.detailslist().detailskeyvaluelist())
            if (pair.key() == key) return pair.value();
        return "<none>";
    }

    // A system export made by the user; its metadata file.
    std::string systemExport(const std::string& by) {
        // The export goes into the storage directory, and the first .json file found below it is
        // taken as its metadata. The order of the search is not defined, so the directory may hold
        // only one export at a time. The result is empty when no file is found, which callers
        // check before they use it.
        dt::DataExportRequest request;
        request.set_datatype(common::kSystem);
        request.set_datalocation(storage.string());
        request.set_useruuid(by);
        const dt::DataTransferResponse reply = unaryCall(*transfer, &Transfer::ExportData, request);
        EXPECT_TRUE(reply.status().successfull()) << reply.ShortDebugString() << ledgerd->text();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage))
            if (entry.path().extension() == ".json") return entry.path().string();
        return {};
    }

    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("administration-rules-" + std::to_string(::getpid()));
    // Built from home, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path storage = home / "storage";
    // The process id keeps test processes that run side by side on one server from dropping each
    // other's database.
    std::string databaseName = "t_administration_rules_" + std::to_string(::getpid());
    PgServer pg = PgServer::fromEnvironment();
    std::unique_ptr<korvane::sim::keystone::KeystoneSim> master;
    std::unique_ptr<korvane::testsupport::ServiceProcess> ledgerd;
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Transfer> transfer;
    std::unique_ptr<Trail> trail;
};

// Every write that would leave "trail on, user management off" is refused with its reason, on a
// fresh instrument (both off) and once both are on.
TEST_F(AdministrationRulesOverLedgerd, TheAuditTrailGoesOnOnlyWhileUserManagementIsOn) {
    const auto refusedWith = [](const RequestStatus& reply, const char* text) {
        EXPECT_FALSE(reply.successfull());
        EXPECT_EQ(reply.error().text(), text);
    };
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin1", korvane::constants::ROLE_ADMIN_ID);
    // The same forbidden state is tried by three routes: the typed update, the write by name and,
    // further down, the create call. Each must give the same reason.
    refusedWith(switchTrail(true, admin), TRAIL_NEEDS_USER_MANAGEMENT);
    refusedWith(writeGeneric("AuditTrailSettings", R"({"auditTrailActive":true})", admin), TRAIL_NEEDS_USER_MANAGEMENT);
    app::AuditTrailSettings created = storedTrail();
    created.set_audit_trail_activated(true);
    refusedWith(unaryCall(*settings, &Settings::CreateAuditTrailSettings, created), TRAIL_NEEDS_USER_MANAGEMENT);
    // A refusal alone would not show that nothing was stored, so the setting is read again after
    // all three attempts.
    EXPECT_FALSE(storedTrail().audit_trail_activated());
    // The rule looks at the state a write would leave, not at the fact that the trail's setting is
    // written while user management is off.
    EXPECT_TRUE(switchTrail(false, admin).successfull()) << "off while off passes";

    // User management has to come first; the other order is what was just refused.
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);
    const RequestStatus on = switchTrail(true, admin);
    ASSERT_TRUE(on.successfull()) << on.ShortDebugString();
    EXPECT_TRUE(storedTrail().audit_trail_activated());

    // Now the rule from its other side: with both on, switching user management off would leave
    // the trail on alone. The same message serves the update and the create call.
    app::UserManagementSettings off =
        unaryCall(*settings, &Settings::GetUserManagementSettings, google::protobuf::Empty()).usermanagementsettings();
    off.set_enabled(false);
    off.mutable_header()->set_createdbyuseruuid(admin);
    refusedWith(unaryCall(*settings, &Settings::UpdateUserManagementSettings, off), USER_MANAGEMENT_STAYS_ON);
    refusedWith(writeGeneric("UserManagementSettings", R"({"userManagementEnabled":false})", admin),
                USER_MANAGEMENT_STAYS_ON);
    refusedWith(unaryCall(*settings, &Settings::CreateUserManagementSettings, off), USER_MANAGEMENT_STAYS_ON);
    EXPECT_TRUE(unaryCall(*settings, &Settings::GetUserManagementSettings, google::protobuf::Empty())
                    .usermanagementsettings()
                    .enabled());
}

// Each language is written through the typed call, and a refused one again by name, where the text
// of the refusal must be the same and the stored language must stay.
TEST_F(AdministrationRulesOverLedgerd, ALanguageIsStoredOnlyWhenTheInterfaceOffersIt) {
    const auto stored = [this] {
        return unaryCall(*settings, &Settings::GetLanguageSettings, google::protobuf::Empty())
            .languagesettings()
            .active_language();
    };
    // The match is exact: a bare "de", a trailing space and "DE_DE" are refused although "de_DE"
    // is offered, so nothing is trimmed and upper and lower case count. The empty text is refused
    // too and does not stand for a default.
    const struct {
        const char* language;
        bool stored;
    } cases[] = {
        {"de", false}, {"it_IT", false}, {"", false}, {"de_DE ", false}, {"DE_DE", false},
        {"de_DE", true}, {"fr_FR", true}, {"en_US_develop", true}, {"en_US", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Read for each row, because an accepted row changes it: "fr_FR" starts from the "de_DE"
        // stored by the row before.
        const std::string before = stored();
        app::LanguageSettings changed =
            unaryCall(*settings, &Settings::GetLanguageSettings, google::protobuf::Empty()).languagesettings();
        changed.set_active_language(c.language);
        const RequestStatus reply = unaryCall(*settings, &Settings::UpdateLanguageSettings, changed);
        EXPECT_EQ(reply.successfull(), c.stored) << reply.ShortDebugString();
        // The refusal quotes the language as it was sent, so "it_IT" gives Unknown language:
        // "it_IT", and the quotes make the trailing space of "de_DE " visible. A success carries
        // no error, whose text then reads as empty.
        EXPECT_EQ(reply.error().text(), c.stored ? "" : "Unknown language: \"" + std::string(c.language) + "\"");
        EXPECT_EQ(stored(), c.stored ? c.language : before);
        if (c.stored) continue;
        const RequestStatus generic =
            writeGeneric("LanguageSettings", "{\"active_language\":\"" + std::string(c.language) + "\"}", "");
        EXPECT_FALSE(generic.successfull());
        EXPECT_EQ(generic.error().text(), reply.error().text());
        EXPECT_EQ(stored(), before);
    }
}

// A log-in or an approval by a name no user holds (one that an import removed among them) is
// answered as an unknown user, not as a database fault.
TEST_F(AdministrationRulesOverLedgerd, ALogInOrApprovalByNoUserIsAnUnknownUser) {
    auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    um::UserCredentials credentials;
    // This test creates no user, so a name that an import removed and one that never existed look
    // the same to the service.
    credentials.set_username("removed");
    credentials.set_password_plantext("Secret-1");
    const RequestStatus login =
        unaryCall(*users, &::grpc::korvane::usermanagement::UserManagementService::Stub::AuthenticateUserAndLoginAuthLogs,
                  credentials);
    EXPECT_FALSE(login.successfull());
    // The status code is checked beside the text, because a client tells an unknown user from
    // other refusals by the code.
    EXPECT_EQ(korvane::usermanagement::extendedStatusOf(login), um::kNotFound);
    EXPECT_EQ(login.error().text(), "No user of that name");
    um::ApproverCredentials approver;
    *approver.mutable_credentials() = credentials;
    // The permission asked for exists, so the refusal can only come from the name.
    approver.add_permission_names(korvane::constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME);
    const RequestStatus approval = unaryCall(
        *users, &::grpc::korvane::usermanagement::UserManagementService::Stub::AuthenticateApprover, approver);
    EXPECT_FALSE(approval.successfull());
    EXPECT_EQ(korvane::usermanagement::extendedStatusOf(approval), um::kNotFound);
}

// While the trail is on, each refused approval is written into it as a failed log-in for its
// operation, as the approver's with its reason; a name no user holds (a password typed into the
// name's field, a name of 3 MiB) is not written but told as an unknown user name, in an entry every
// reader can fetch. The wrong password that blocks the approver says so and adds the block as the
// user's change of state, once. An accepted approval (by the right, or by a role named like it)
// writes nothing, and with the trail off no refusal is written.
TEST_F(AdministrationRulesOverLedgerd, EveryRefusedApprovalIsWrittenIntoTheTrail) {
    using Users = ::grpc::korvane::usermanagement::UserManagementService::Stub;
    auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    // Set while user management is still off, hence without an acting user. The limit of 3 decides
    // which rows of both tables below block a user.
    setLockout("3", "USER_BLOCKED");
    const auto user = [this](const char* name, const std::string& role) {
        return korvane::testsupport::createLedgerdUser(channel, name, role);
    };
    const std::string importer = user("importer", korvane::constants::ROLE_ADMIN_ID);
    user("approver1", korvane::constants::ROLE_ADMIN_ID);
    user("guest", korvane::constants::ROLE_GUEST_ID);
    // Its name is the permission's name in lower case, so an approval by its bearer can pass only
    // through the comparison of names, and only if that ignores case.
    um::Role namedLikeTheRight;  // holds no permission
    namedLikeTheRight.mutable_header()->set_name(
        QString::fromStdString(korvane::constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME).toLower().toStdString());
    const auto role = unaryCall(*users, &Users::CreateRole, namedLikeTheRight);
    ASSERT_TRUE(role.status().successfull()) << role.ShortDebugString();
    user("bearer", role.itemversionuuidpair().itemuuid());
    // The failed attempts are counted for each user, so the two tables need one user each: this
    // one is blocked by the first, "talkative" by the second.
    const std::string victim = user("victim", korvane::constants::ROLE_ADMIN_ID);
    user("talkative", korvane::constants::ROLE_ADMIN_ID);
    korvane::testsupport::enableLedgerdUserManagement(channel, importer);
    ASSERT_TRUE(switchTrail(true, importer).successfull());

    const auto approve = [&](const std::string& name, const std::string& password,
                             const std::string& operation = "System database import") {
        um::ApproverCredentials request;
        request.mutable_credentials()->set_username(name);
        request.mutable_credentials()->set_password_plantext(password);
        request.add_permission_names(korvane::constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME);
        request.set_operation(operation);
        // The blanks around the id are deliberate: the first row expects the importer to be
        // refused as excluded, which fails if the id is compared without trimming it.
        request.add_excluded_user_uuids(" " + importer + " ");
        return unaryCall(*users, &Users::AuthenticateApprover, request);
    };
    using namespace korvane::constants;
    // 3145728 bytes, which is below gRPC's default limit of 4 MiB for a received message, so the
    // name gets as far as the service instead of being stopped by the transport.
    const std::string huge(3 * 1024 * 1024, 'n');
    // The order of the rows matters. The wrong passwords for "victim" add up over three rows, the
    // third brings the block, and the two rows after it expect the block to be told whether the
    // password is right or wrong. A row put in between that fails for the same user would move the
    // block.
    const struct {
        const char* what;
        std::string name, password;
        um::StatusCode code;  // kOk: accepted
        const char* reason;
        bool held;     // a user holds the name
        bool blocks;   // this refusal blocks the user
    } cases[] = {
        {"the importer", "importer", "Secret-1", um::kInvalidUser, APPROVAL_EXCLUDED_USER, true, false},
        {"no right", "guest", "Secret-1", um::kInvalidPermission, APPROVAL_NO_PERMISSION, true, false},
        {"no user of that name", "hbraeuer", "Secret-1", um::kNotFound, APPROVAL_WRONG_CREDENTIALS, false, false},
        {"a password as the name", "Tr0ub4dor.and.3", "Secret-1", um::kNotFound, APPROVAL_WRONG_CREDENTIALS, false, false},
        {"a name of 3 MiB", huge, "Secret-1", um::kNotFound, APPROVAL_WRONG_CREDENTIALS, false, false},
        {"wrong password, first", "victim", "Wrong-1", um::kInvalidCredentials, APPROVAL_WRONG_CREDENTIALS, true, false},
        {"wrong password, second", "victim", "Wrong-2", um::kInvalidCredentials, APPROVAL_WRONG_CREDENTIALS, true, false},
        {"wrong password, the block", "victim", "Wrong-3", um::kInvalidCredentials, APPROVAL_WRONG_CREDENTIALS, true, true},
        {"blocked", "victim", "Secret-1", um::kUserBlocked, APPROVAL_USER_BLOCKED, true, false},
        {"blocked, wrong password", "victim", "Wrong-4", um::kUserBlocked, APPROVAL_USER_BLOCKED, true, false},
        {"accepted", "approver1", "Secret-1", um::kOk, "", true, false},
        {"a role named like the right, ignoring case", "bearer", "Secret-1", um::kOk, "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = trailEntries().size();
        const RequestStatus reply = approve(c.name, c.password);
        // The reply is cut to 400 characters in the message of a failure, as one row works with a
        // name of several megabytes.
        EXPECT_EQ(reply.successfull(), c.code == um::kOk) << reply.ShortDebugString().substr(0, 400);
        EXPECT_EQ(korvane::usermanagement::extendedStatusOf(reply), c.code);
        EXPECT_EQ(korvane::usermanagement::extendedStatusMessageOf(reply).blocked_now(), c.blocks);
        const auto entries = trailEntries();
        // An accepted approval adds nothing, a refusal one entry, and the refusal that blocks adds
        // two. With 8 entries before, the third wrong password must leave 10.
        ASSERT_EQ(entries.size(), before + (c.code == um::kOk ? 0 : 1) + (c.blocks ? 1 : 0));
        if (c.code == um::kOk) continue;
        // The block is stored, and written, before the refusal that caused it.
        const at::AuditTrail& refused = entries.back();
        EXPECT_EQ(refused.event(), at::kUserLogin);
        EXPECT_EQ(refused.item(), "User Management");
        EXPECT_EQ(detail(refused, "Status"), "failed");
        // The name typed is repeated only when a user holds it; otherwise a fixed text stands in
        // its place, since people do type a password into the name's field.
        EXPECT_EQ(detail(refused, "User ID"), c.held ? c.name : "unknown user name");
        EXPECT_EQ(detail(refused, "Operation"), "System database import");
        EXPECT_EQ(detail(refused, "Reason"), c.reason);
        // This detail must be missing altogether, not merely empty.
        EXPECT_EQ(detail(refused, "Recorded User"), "<none>");
        EXPECT_EQ(refused.user_name(), c.held ? c.name : "");
        EXPECT_EQ(refused.useruuidpair().itemuuid().empty(), !c.held);
        // Searches the whole entry as text, so a password that slipped into any field would be
        // found, not only in the details checked above.
        EXPECT_EQ(refused.ShortDebugString().find(c.password), std::string::npos);
        if (!c.held) {
            // The first 64 characters are enough to find a shortened copy of the huge name as
            // well. A shorter name is searched for whole, because substr stops at its end.
            EXPECT_EQ(refused.ShortDebugString().find(c.name.substr(0, 64)), std::string::npos);
        }
        if (!c.blocks) continue;
        // The index equals the count from before, so this is the first of the two new entries,
        // while back() above is the second.
        const at::AuditTrail& block = entries[before];
        EXPECT_EQ(block.event(), at::kUserUpdate) << "stored as a change of the user";
        EXPECT_EQ(detail(block, "Status"), "blocked");
        EXPECT_EQ(detail(block, "User ID"), "victim");
        // Compared as parsed ids, so braces or upper case in one of the texts make no difference.
        EXPECT_EQ(QUuid::fromString(QString::fromStdString(detail(block, "User UUID"))),
                  QUuid::fromString(QString::fromStdString(victim)));
        EXPECT_EQ(detail(block, "Operation"), "System database import");
        EXPECT_EQ(block.user_name(), "") << "the system's";
        // The entry also points at the changed user in its packed description, which a reader can
        // follow without parsing the details.
        common::ItemVersionUuidPair version;
        ASSERT_TRUE(block.description().UnpackTo(&version));
        EXPECT_EQ(QUuid::fromString(QString::fromStdString(version.itemuuid())),
                  QUuid::fromString(QString::fromStdString(victim)));
    }

    // Whatever operation text a client sends, each refusal and the block are written, the text
    // bounded with its length; one at the bound stays whole.
    const std::string atTheBound(korvane::usermanagement::MAX_OPERATION_BYTES, 'o');
    // Each character takes two bytes in UTF-8, so the text is 2 x 1048576 = 2097152 bytes long,
    // the number the shortened form must name: bytes, not characters. A cut in the middle of a
    // character would leave invalid UTF-8.
    const std::string umlauts = [] {
        std::string text;
        for (int i = 0; i < 1024 * 1024; ++i) text += "\xc3\xa4";
        return text;
    }();
    const struct {
        // A reference and not a copy of megabytes; the texts are locals of the test and outlive
        // the table.
        const std::string& operation;
        std::string shown;
    } operations[] = {
        {atTheBound, atTheBound},
        {huge, std::string(korvane::usermanagement::MAX_OPERATION_BYTES, 'n') + " [shortened: 3145728 bytes stored]"},
        {umlauts, umlauts.substr(0, korvane::usermanagement::MAX_OPERATION_BYTES) + " [shortened: 2097152 bytes stored]"},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.operation.size());
        const size_t before = trailEntries().size();
        const RequestStatus reply = approve("talkative", "Wrong-1", o.operation);
        EXPECT_EQ(korvane::usermanagement::extendedStatusOf(reply), um::kInvalidCredentials);
        const auto entries = trailEntries();
        // Each row sends one wrong password for the same user, so with the limit of 3 the last row
        // blocks. It is recognised by its address in the table, and a row added or moved has to be
        // matched here.
        const bool blocks = &o == &operations[2];  // the third wrong password
        ASSERT_EQ(entries.size(), before + (blocks ? 2 : 1));
        EXPECT_EQ(detail(entries.back(), "Operation"), o.shown);
        EXPECT_EQ(detail(entries.back(), "Reason"), APPROVAL_WRONG_CREDENTIALS);
        // The entry of the block carries the same bounded operation text as the refusal, so both
        // entries are checked.
        if (blocks) {
            EXPECT_EQ(detail(entries[before], "Status"), "blocked");
            EXPECT_EQ(detail(entries[before], "Operation"), o.shown);
        }
    }

    // Stored directly in the database; the assertion after it makes sure that the running service
    // already answers with the new value, since otherwise the count below would prove nothing.
    storeSetting("AuditTrailSettings", "{\"auditTrailActive\":false}");
    ASSERT_FALSE(storedTrail().audit_trail_activated());
    const size_t before = trailEntries().size();
    // The approval is still refused for lack of the right. Only the writing depends on the trail.
    EXPECT_FALSE(approve("guest", "Secret-1").successfull());
    EXPECT_EQ(trailEntries().size(), before);
}

// Three wrong passwords at the log-in block the user: the third refusal says so, and the block is
// written into the trail once, as the system's change of the user, whichever log-in caused it.
// Under a pause in place of the block, an approval in the pause is refused as paused, with the
// seconds it has left, and written so; the log-in's refusal carries them too.
TEST_F(AdministrationRulesOverLedgerd, ABlockFromLogInsIsWrittenOnceAndAPauseIsToldWithItsLength) {
    using Users = ::grpc::korvane::usermanagement::UserManagementService::Stub;
    auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    const std::string victim = korvane::testsupport::createLedgerdUser(channel, "victim", korvane::constants::ROLE_ADMIN_ID);
    korvane::testsupport::createLedgerdUser(channel, "waiting", korvane::constants::ROLE_ADMIN_ID);
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);
    ASSERT_TRUE(switchTrail(true, admin).successfull());
    const auto logIn = [&](const char* name, const char* password) {
        um::UserCredentials credentials;
        credentials.set_username(name);
        credentials.set_password_plantext(password);
        return unaryCall(*users, &Users::AuthenticateUserAndLoginAuthLogs, credentials);
    };
    // Looks through the whole trail and not just the newest entries, so a block written twice or
    // late is counted too.
    const auto blocks = [this] {
        std::vector<at::AuditTrail> found;
        for (const auto& entry : trailEntries())
            if (detail(entry, "Status") == "blocked") found.push_back(entry);
        return found;
    };

    // User management is on by now, so the change of the rules names the acting user.
    setLockout("3", "USER_BLOCKED", admin);
    // The first two attempts give wrong credentials and no block entry. The third gives the same
    // status, but with blocked_now set and one entry. The last two, one of them with the right
    // password, are told of the block and leave the count at 1.
    for (const char* password : {"Wrong-1", "Wrong-2", "Wrong-3", "Wrong-4", "Secret-1"}) {
        SCOPED_TRACE(password);
        const RequestStatus reply = logIn("victim", password);
        EXPECT_FALSE(reply.successfull());
        const auto extended = korvane::usermanagement::extendedStatusMessageOf(reply);
        const bool third = std::string(password) == "Wrong-3";
        const bool after = std::string(password) == "Wrong-4" || std::string(password) == "Secret-1";
        EXPECT_EQ(extended.status(), after ? um::kUserBlocked : um::kInvalidCredentials);
        EXPECT_EQ(extended.blocked_now(), third);
        EXPECT_EQ(blocks().size(), third || after ? 1u : 0u);
    }
    const auto block = blocks().front();
    EXPECT_EQ(block.event(), at::kUserUpdate);
    EXPECT_EQ(detail(block, "User ID"), "victim");
    // A log-in is made for no particular operation, so the detail is absent here, unlike in a
    // block caused by an approval.
    EXPECT_EQ(detail(block, "Operation"), "<none>");
    EXPECT_EQ(block.user_name(), "");

    // Replaces the block by a pause of 300 seconds. "waiting" has no failed attempts yet, so its
    // count starts at zero under the new rule.
    setLockout("3", "300_SEC", admin);
    // The third wrong password is still answered as wrong credentials. The pause shows only with
    // the next attempt, which is refused although its password is right.
    for (const char* password : {"Wrong-1", "Wrong-2", "Wrong-3"})
        EXPECT_EQ(korvane::usermanagement::extendedStatusOf(logIn("waiting", password)), um::kInvalidCredentials);
    const auto inPause = korvane::usermanagement::extendedStatusMessageOf(logIn("waiting", "Secret-1"));
    EXPECT_EQ(inPause.status(), um::kUserLocked);
    // The pause began moments ago, so the rest must be close to 300. The lower bound leaves the
    // test almost ten seconds between the third wrong password and this answer.
    EXPECT_GT(inPause.pause_seconds_left(), 290);
    EXPECT_LE(inPause.pause_seconds_left(), 300);
    EXPECT_FALSE(inPause.blocked_now());
    // Names neither a permission nor an excluded user, so the pause is the only reason left for a
    // refusal.
    um::ApproverCredentials request;
    request.mutable_credentials()->set_username("waiting");
    request.mutable_credentials()->set_password_plantext("Secret-1");
    request.set_operation("Factory reset");
    const size_t before = trailEntries().size();
    const auto refused = korvane::usermanagement::extendedStatusMessageOf(
        unaryCall(*users, &Users::AuthenticateApprover, request));
    EXPECT_EQ(refused.status(), um::kUserLocked);
    EXPECT_GT(refused.pause_seconds_left(), 290);
    EXPECT_LE(refused.pause_seconds_left(), 300);
    const auto entries = trailEntries();
    ASSERT_EQ(entries.size(), before + 1);
    EXPECT_EQ(detail(entries.back(), "Reason"), korvane::constants::APPROVAL_USER_PAUSED);
    EXPECT_EQ(blocks().size(), 1u) << "a pause is no block";
}

// While the trail is on, a system import is refused before the master service hears of it unless
// it names two distinct approvers who may approve it, neither of them the importer.
TEST_F(AdministrationRulesOverLedgerd, ASystemImportWithTheTrailOnNeedsTwoApproversWhoMayApprove) {
    const auto user = [this](const char* name, const std::string& role) {
        return korvane::testsupport::createLedgerdUser(channel, name, role);
    };
    const std::string importer = user("importer", korvane::constants::ROLE_ADMIN_ID);
    const std::string first = user("approver1", korvane::constants::ROLE_ADMIN_ID);
    const std::string second = user("approver2", korvane::constants::ROLE_ADMIN_ID);
    const std::string guest = user("guest", korvane::constants::ROLE_GUEST_ID);
    const std::string locked = user("locked", korvane::constants::ROLE_ADMIN_ID);
    {
        auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
        // The user is read, marked as locked and written back whole, so apart from the lock it is
        // an administrator like the approvers who are accepted.
        common::UniqueID id;
        id.set_uuid(locked);
        um::User stored;
        ASSERT_TRUE(unaryCall(*users, &::grpc::korvane::usermanagement::UserManagementService::Stub::GetASpecificUser, id)
                        .data()
                        .UnpackTo(&stored));
        stored.set_is_locked(true);
        ASSERT_TRUE(unaryCall(*users, &::grpc::korvane::usermanagement::UserManagementService::Stub::UpdateUser, stored)
                        .status()
                        .successfull());
    }
    korvane::testsupport::enableLedgerdUserManagement(channel, importer);
    // Made with user management on and the trail still off. The export is the same for all rows
    // below, so their refusals can only come from the approvers.
    const std::string metadata = systemExport(importer);
    ASSERT_FALSE(metadata.empty());
    ASSERT_TRUE(switchTrail(true, importer).successfull());

    // A fresh random id: well formed, but held by no user.
    const std::string nobody = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // The first approver's id in upper case and without braces. It names the same user, so the
    // rule of two different users has to compare ids and not texts.
    const std::string firstOtherwise =
        QUuid::fromString(QString::fromStdString(first)).toString(QUuid::WithoutBraces).toUpper().toStdString();
    const std::string noUser = "is no user who may approve the import";
    // An approver as the trail names one: by full name where a user holds the id.
    const std::map<QUuid, std::string> names{{QUuid::fromString(QString::fromStdString(first)), "approver1"},
                                             {QUuid::fromString(QString::fromStdString(second)), "approver2"},
                                             {QUuid::fromString(QString::fromStdString(guest)), "guest"},
                                             {QUuid::fromString(QString::fromStdString(locked)), "locked"},
                                             {QUuid::fromString(QString::fromStdString(importer)), "importer"}};
    const auto nameOf = [&names](const std::string& approver) {
        const auto found = names.find(QUuid::fromString(QString::fromStdString(approver)));
        // An approver outside the map is expected in the trail just as the request wrote it. That
        // covers the random id, the default user's id and a text that is no id, which parses to a
        // null id the map does not hold.
        return found == names.end() ? approver : found->second;
    };
    // Each row has one fault except "three", which also repeats an approver: there the number must
    // be told, so it is checked before the repetition.
    const struct {
        const char* what;
        std::vector<std::string> approvers;
        std::string refusal;  // a part of it
    } refused[] = {
        {"none", {}, "needs the approval of two users; the request names 0"},
        {"one", {first}, "the request names 1"},
        {"three", {first, second, second}, "the request names 3"},
        {"a name, no user", {"Niemand Echtes", second}, "The first approver " + noUser},
        {"an unknown id", {first, nobody}, "The second approver " + noUser},
        {"the default user", {korvane::constants::DEFAULT_USER_ID, second}, "The first approver " + noUser},
        {"without the permission", {first, guest}, "The second approver " + noUser},
        {"locked", {locked, second}, "The first approver " + noUser},
        {"the importer second", {first, importer}, "The importing user cannot approve the import as second approver"},
        {"one user twice", {first, first}, "two different users"},
        {"one user twice, written otherwise", {first, firstOtherwise}, "two different users"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        dt::DataImportRequest request;
        request.set_datatype(common::kSystem);
        request.set_datalocation(metadata);
        request.set_useruuid(importer);
        // The order of adding is what the refusals and the trail mean by first and second
        // approver.
        for (const std::string& approver : c.approvers) request.add_approveruuids(approver);
        const size_t entriesBefore = trailEntries().size();
        const dt::DataTransferResponse reply = unaryCall(*transfer, &Transfer::ImportData, request);
        EXPECT_FALSE(reply.status().successfull());
        EXPECT_EQ(reply.statustype(), common::kNoUserPermission);
        // Only a part of the text is compared here; the trail's reason below must then equal the
        // whole of it.
        EXPECT_NE(reply.status().error().text().find(c.refusal), std::string::npos) << reply.status().error().text();
        // The trail says it was refused, by whom, of which file, and why.
        const auto entries = trailEntries();
        ASSERT_EQ(entries.size(), entriesBefore + 1);
        const at::AuditTrail& written = entries.back();
        EXPECT_EQ(written.product_event(), "System Import Refused");
        EXPECT_EQ(written.user_name(), "importer");
        // The trail holds the file's name alone, without the directory it was in.
        EXPECT_EQ(detail(written, "File"), std::filesystem::path(metadata).filename().string());
        EXPECT_EQ(detail(written, "Reason"), reply.status().error().text());
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(detail(written, i == 0 ? "First Approver" : "Second Approver"),
                      i < c.approvers.size() ? nameOf(c.approvers[i]) : "<none>");
        // The refusal's description holds the status as a number written as text, in a message of
        // another type than the one a user's change carries.
        at::AuditTrailStatusMessage status;
        ASSERT_TRUE(written.description().UnpackTo(&status));
        EXPECT_EQ(status.status(), std::to_string(common::kNoUserPermission));
    }
    EXPECT_EQ(importsReceived(), 0) << "nothing reached the master service";
    {
        // A file that is none, the same way.
        dt::DataImportRequest request;
        request.set_datatype(common::kSystem);
        // No file of that name exists in the storage directory. Both approvers are valid, so the
        // location is what the refusal is about.
        request.set_datalocation((storage / "System_Data_20260101_000000.json").string());
        request.set_useruuid(importer);
        request.add_approveruuids(first);
        request.add_approveruuids(second);
        const dt::DataTransferResponse reply = unaryCall(*transfer, &Transfer::ImportData, request);
        EXPECT_EQ(reply.statustype(), common::kNoFileLocaionAccess);
        const at::AuditTrail written = trailEntries().back();
        EXPECT_EQ(written.product_event(), "System Import Refused");
        EXPECT_EQ(detail(written, "File"), "System_Data_20260101_000000.json");
        EXPECT_EQ(detail(written, "First Approver"), "approver1");
        EXPECT_EQ(detail(written, "Second Approver"), "approver2");
        EXPECT_EQ(detail(written, "Reason"), "the location is not a file");
    }
    // Counted again, because the refusals above have added entries of their own.
    const size_t entriesBeforeImport = trailEntries().size();

    dt::DataImportRequest request;
    request.set_datatype(common::kSystem);
    request.set_datalocation(metadata);
    request.set_useruuid(importer);
    request.add_approveruuids(first);
    request.add_approveruuids(second);
    const dt::DataTransferResponse reply = unaryCall(*transfer, &Transfer::ImportData, request);
    ASSERT_TRUE(reply.status().successfull()) << reply.ShortDebugString() << ledgerd->text();
    EXPECT_EQ(trailEntries().size(), entriesBeforeImport) << "the restore writes the import's entry";
    const auto calls = korvane::sim::keystone::test::recordedCalls(callsPath());
    // Asserted before the last recorded call is read as an import, since with no import the
    // record's end would be some other call or nothing.
    ASSERT_EQ(importsReceived(), 1);
    const auto received = korvane::sim::keystone::test::recordedRequest<dt::DataImportRequest>(calls.back());
    ASSERT_EQ(received.approveruuids_size(), 2);
    // The ids have to arrive unchanged and in the order of the request.
    EXPECT_EQ(received.approveruuids(0), first);
    EXPECT_EQ(received.approveruuids(1), second);
}

// An export made with the trail on and user management off, which nobody could log in to, is
// refused with its reason before the master service hears of it, also while the live trail is
// off; an export of the same instrument with the trail off goes through.
TEST_F(AdministrationRulesOverLedgerd, AnExportNobodyCouldLogInToIsRefusedBeforeTheMasterService) {
    const std::string importer = korvane::testsupport::createLedgerdUser(channel, "importer", korvane::constants::ROLE_ADMIN_ID);
    // Names no approvers. That is enough here because the live trail is off at each import; with
    // it on, the import would be refused for the missing approvals instead.
    const auto import = [&](const std::string& metadata) {
        dt::DataImportRequest request;
        request.set_datatype(common::kSystem);
        request.set_datalocation(metadata);
        request.set_useruuid(importer);
        return unaryCall(*transfer, &Transfer::ImportData, request);
    };
    // Written directly, as the services refuse this state: user management is never switched on in
    // this test. The export then carries both settings as they are at that moment.
    storeSetting("AuditTrailSettings", "{\"auditTrailActive\":true}");
    const std::string forbidden = systemExport(importer);
    ASSERT_FALSE(forbidden.empty());
    // With the live trail off again, a refusal can only come from what the export itself contains.
    storeSetting("AuditTrailSettings", "{\"auditTrailActive\":false}");
    ASSERT_FALSE(storedTrail().audit_trail_activated());

    const dt::DataTransferResponse refused = import(forbidden);
    EXPECT_EQ(refused.statustype(), common::kInvalidFileContent) << refused.ShortDebugString();
    EXPECT_EQ(refused.status().error().text(), korvane::constants::IMPORT_MADE_WITH_TRAIL_ON_USER_MANAGEMENT_OFF);
    EXPECT_EQ(importsReceived(), 0) << "nothing reached the master service";

    // Emptied because systemExport returns the first .json file it finds, which could be the
    // forbidden export from before.
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    const std::string sound = systemExport(importer);
    ASSERT_FALSE(sound.empty());
    const dt::DataTransferResponse accepted = import(sound);
    EXPECT_TRUE(accepted.status().successfull()) << accepted.ShortDebugString() << ledgerd->text();
    // The count runs over the whole test, so 1 also confirms that the refused import was not
    // passed on later.
    EXPECT_EQ(importsReceived(), 1);
}

}  // namespace
