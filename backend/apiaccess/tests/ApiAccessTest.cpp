// API access secrets end to end: the service on a loopback channel, the store on a real
// database, korvane-sysgov-sim for the cipher, the user-management service for owners.
#include "UserManagementFixture.h"

#include "SysgovSim.h"
#include "apiaccess/ApiAccessServiceImpl.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "constants/NameLimits.h"
#include "clients/SystemServiceClient.h"
#include "clients/UsermanagementServiceClient.h"
#include "dblayer/DbApiAccessManagement.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "usermanagement/ActingUserCheck.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>

using namespace korvane;
using namespace korvane::usermanagement::test;
namespace aa = proto::korvane::ds::apiaccess;
using ApiStub = ::grpc::korvane::apiaccess::ApiAccessService::Stub;

namespace {

// Handed to the manager as its default user. Secrets of this owner are accepted while user
// management is off and refused while it is on.
const std::string DEFAULT_USER = "dddddddd-0000-1000-a000-000000000000";

// The user-management setting as the settings service answers it.
enum class Setting { Off, On, Unreadable };

// Answers the real settings client over gRPC, so a test changes what the manager reads without
// rebuilding anything.
class SwitchableSettingsService final : public ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    // Atomic because the test thread writes it while a gRPC thread answers from it.
    std::atomic<Setting> setting{Setting::Off};
    ::grpc::Status GetUserManagementSettings(::grpc::ServerContext*, const google::protobuf::Empty*,
                                             proto::korvane::ds::appsettings::UserManagementSettingsResponse* reply) override {
        // An unreadable setting is reported inside a reply whose transport succeeded. Enabled is
        // false then as well, so this status is all that tells Unreadable from Off.
        reply->mutable_status()->set_successfull(setting != Setting::Unreadable);
        reply->mutable_usermanagementsettings()->set_enabled(setting == Setting::On);
        return ::grpc::Status::OK;
    }
};

// Runs the manager behind its real service and clients. The database, the user-management host and
// the acting-user check's layer come from the base fixture; the servers started here are built
// anew for each test and can be restarted within one.
class ApiAccess : public UserManagementDb {
protected:
    // The base creates its tables first; the step for the API access tables then runs once for the
    // whole suite.
    static void SetUpTestSuite() {
        UserManagementDb::SetUpTestSuite();
        QSqlDatabase db = pg->database();
        tessaro::dblayer::SchemaUpdater_0_0_15 apiAccessTables(coreManager);
        ASSERT_TRUE(schematest::runStep(apiAccessTables, db));
    }
    void SetUp() override {
        UserManagementDb::SetUp();
        startSim({});
    }
    // Replaces the system service and everything above it while the database rows stay. As the new
    // simulator holds another key, a second call within a test also plays a device reset. The old
    // stack goes first because its client is bound to the old simulator's address.
    void startSim(sim::sysgov::SysgovOptions options) {
        stopApi();
        // Port 0 lets the operating system choose a free port; startApi asks the simulator for the
        // real address through target().
        options.listen = "127.0.0.1:0";
        sysgov = std::make_unique<sim::sysgov::SysgovSim>(options);
        ASSERT_TRUE(sysgov->start());
        startApi();
    }
    // The manager and its service anew (as at a start of the backend), on the same system service.
    void startApi() {
        // On a plain restart the old hosts are still running and are stopped before being
        // replaced; after stopApi they are null and skipped.
        if (apiHost) apiHost->uninitialize();
        if (settingsHost) settingsHost->uninitialize();
        settingsHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Settings stand-in"});
        settingsHost->addService(settingsService);
        ASSERT_TRUE(settingsHost->initialize());
        // A copied QSqlDatabase refers to the same connection, so the store works in the fixture's
        // session and transaction, and the tests' own queries see its uncommitted rows.
        store = std::make_shared<dblayer::DbApiAccessManagement>(std::make_unique<QSqlDatabase>(db));
        // Short deadlines let the test with a hanging system service finish after 300 milliseconds
        // per call.
        auto system = std::make_shared<clients::SystemServiceClient>(
            sysgov->target(), clients::SystemServiceDeadlines{std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
        // The setting reaches the manager by two ways: through the settings client, and through
        // the check, which reads the fixture's setting object. switchTo keeps both equal.
        manager = std::make_shared<apiaccess::ApiAccessManager>(
            store, std::make_shared<clients::ApplicationSettingsServiceClient>(settingsHost->address()), system,
            DEFAULT_USER, std::make_shared<gRPC::UsermanagementServiceClient>(host->address()),
            std::make_shared<usermanagement::ActingUserCheck>(layer, setting));
        apiHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"API access test"});
        // Payload logging is on, so the logging branches of the service run in these tests too.
        apiHost->addService(std::make_shared<ApiAccessServiceImpl>(manager, true));
        ASSERT_TRUE(apiHost->initialize());
        api = ::grpc::korvane::apiaccess::ApiAccessService::NewStub(::grpc::CreateChannel(apiHost->address(), ::grpc::InsecureChannelCredentials()));
    }
    // Stops the servers before dropping what their handlers call into: the API host goes before
    // the manager, and the manager before the store and the simulator. The null checks let it run
    // before the first start and again after a partial one.
    void stopApi() {
        if (apiHost) apiHost->uninitialize();
        if (settingsHost) settingsHost->uninitialize();
        // Calls the simulator is holding in hang mode are let go before it is destroyed.
        if (sysgov) sysgov->calls().releaseHungCalls();
        api.reset();
        apiHost.reset();
        manager.reset();
        store.reset();
        sysgov.reset();
        settingsHost.reset();
    }
    void TearDown() override {
        // Before the base's own teardown, because the manager and the store still use its host and
        // database.
        stopApi();
        UserManagementDb::TearDown();
    }
    // Sets both copies of the setting, the one served over gRPC and the one the acting-user check
    // reads. Changing just one would let the manager and the check disagree. Unreadable becomes an
    // empty optional in the second.
    void switchTo(Setting s) {
        settingsService->setting = s;
        setting->value = s == Setting::Unreadable ? std::nullopt : std::optional<bool>(s == Setting::On);
    }

    // Request and Reply are named by the caller because Reply cannot be deduced; Method comes last
    // so that it can be.
    template <class Request, class Reply, class Method>
    Reply apiCall(Method method, const Request& request) {
        ::grpc::ClientContext context;
        Reply reply;
        // Only the transport must succeed here. A refusal by the manager arrives as an OK call
        // with the reason in reply.status(), which each test examines itself.
        EXPECT_TRUE(((*api).*method)(&context, request, &reply).ok());
        return reply;
    }
    // An empty acting user means the owner acts for himself. All accesses made here share one
    // name, so names need not be unique.
    aa::CreateApiAccessResponse create(const std::string& owner, std::vector<std::string> permissions,
                                       const std::string& acting = "") {
        aa::CreateApiAccessRequest request;
        request.set_user_uuid(owner);
        request.set_name("robot");
        for (const auto& p : permissions) request.add_permissions(p);
        request.set_acting_user_uuid(acting.empty() ? owner : acting);
        auto reply = apiCall<aa::CreateApiAccessRequest, aa::CreateApiAccessResponse>(&ApiStub::CreateApiAccess, request);
        // Registered right here, so no test using this helper can forget it.
        hideSecret(reply.raw_secret());
        return reply;
    }
    // Adds the secret, plain and in base64, to the fixture's passwords, since an encoded copy
    // would give it away just as well. A refused creation has no secret and adds nothing.
    void hideSecret(const std::string& secret) {
        if (secret.empty()) return;
        passwords.insert(secret);
        passwords.insert(QByteArray::fromStdString(secret).toBase64().toStdString());
    }
    aa::ValidateApiAccessResponse validate(const std::string& secret) {
        aa::ValidateApiAccessRequest request;
        request.set_secret(secret);
        return apiCall<aa::ValidateApiAccessRequest, aa::ValidateApiAccessResponse>(&ApiStub::ValidateApiAccess, request);
    }
    // Sets no acting user: a check by id asks about the access and its owner, not about a caller.
    aa::ValidateApiAccessResponse check(const std::string& accessId) {
        aa::ApiAccessActionRequest request;
        request.set_access_id(accessId);
        return apiCall<aa::ApiAccessActionRequest, aa::ValidateApiAccessResponse>(&ApiStub::CheckApiAccess, request);
    }
    // How many times the system service was asked to decrypt, from its call record.
    int decryptions() const {
        std::ifstream in(recordPath);
        int count = 0;
        // Counts record lines naming the call, at most one per line. A missing file gives 0, so
        // the count means something only when the simulator was started with recordPath; tests
        // compare differences, not totals.
        for (std::string line; std::getline(in, line);) count += line.find("\"DecryptSecret\"") != std::string::npos;
        return count;
    }
    aa::ApiAccessInfoResponse info(const std::string& accessId, const std::string& acting) {
        aa::ApiAccessActionRequest request;
        request.set_access_id(accessId);
        request.set_acting_user_uuid(acting);
        return apiCall<aa::ApiAccessActionRequest, aa::ApiAccessInfoResponse>(&ApiStub::GetApiAccessInfo, request);
    }
    aa::RevokeApiAccessResponse revoke(const std::string& accessId, const std::string& acting) {
        aa::ApiAccessActionRequest request;
        request.set_access_id(accessId);
        request.set_acting_user_uuid(acting);
        return apiCall<aa::ApiAccessActionRequest, aa::RevokeApiAccessResponse>(&ApiStub::RevokeApiAccess, request);
    }
    // A predefined secret of the default user, placed in the table as other means would.
    std::string placePredefined(const std::string& secret, const std::string& permissionsJson) {
        std::string encrypted;
        // Sealed by the simulator running now, so the manager can open it until the next startSim.
        EXPECT_TRUE(manager->encryptSecret(secret, encrypted));
        hideSecret(secret);
        // The item and its version name each other by fixed ids, so this can run once per test.
        // RETURNING 1 gives scalar a row to read. No digest is written, which leaves it to the
        // manager's pass to add one at the first validation or listing.
        scalar("INSERT INTO t_ApiAccess VALUES ('pre', 'pre-v1', '', '', true, ?, 'predefined') RETURNING 1",
               {QString::fromStdString(DEFAULT_USER)});
        scalar("INSERT INTO t_ApiAccess_version VALUES ('pre-v1', '1', '', '', ?, ?, '', true, 'pre') RETURNING 1",
               {QString::fromStdString(encrypted), QString::fromStdString(permissionsJson)});
        return "pre";
    }
    void setUserFlag(const std::string& userId, const char* column, bool value) {
        // A column name cannot be a bound value, so it is spliced in and must be a literal from
        // the test. Trimming braces on both sides matches ids stored with or without them. All
        // versions of the user are updated.
        scalar(QString("UPDATE t_user_version SET %1 = ? WHERE User_id = (SELECT User_id FROM t_user WHERE "
                       "trim(both '{}' from User_id) = trim(both '{}' from ?)) RETURNING 1").arg(column),
               {value, QString::fromStdString(userId)});
    }

    // The process id keeps test processes running side by side from counting each other's calls.
    std::string recordPath = "/tmp/apiaccess_test_calls_" + std::to_string(::getpid()) + ".jsonl";
    // Created with the fixture and not replaced by startApi or startSim, so the chosen setting
    // survives a restart within a test.
    std::shared_ptr<SwitchableSettingsService> settingsService = std::make_shared<SwitchableSettingsService>();
    std::unique_ptr<sim::sysgov::SysgovSim> sysgov;
    std::shared_ptr<grpcserver::GrpcHost> settingsHost;
    std::shared_ptr<grpcserver::GrpcHost> apiHost;
    std::shared_ptr<dblayer::DbApiAccessManagement> store;
    std::shared_ptr<apiaccess::ApiAccessManager> manager;
    std::unique_ptr<ApiStub> api;
};

TEST_F(ApiAccess, CreatedSecretIsUrlSafeStoredEncryptedAndRevealedOnlyToItsOwner) {
    const auto created = create(DEFAULT_USER, {"p1", "p2", "p3"});
    ASSERT_TRUE(created.status().successfull()) << created.status().error().text();
    // Twenty-two characters of the URL-safe base64 alphabet, so the secret needs no escaping and
    // has no padding sign.
    EXPECT_TRUE(std::regex_match(created.raw_secret(), std::regex("[A-Za-z0-9_-]{22}"))) << created.raw_secret();
    EXPECT_EQ(created.metadata().created_at().back(), 'Z');
    EXPECT_TRUE(created.metadata().is_active());
    // The same owner and name give a different secret.
    EXPECT_NE(create(DEFAULT_USER, {"p1"}).raw_secret(), created.raw_secret());

    const std::string id = created.metadata().access_id();
    const std::string stored = scalar("SELECT encrypted_secret FROM t_ApiAccess_version WHERE ApiAccess_id = ?",
                                      {QString::fromStdString(id)});
    EXPECT_FALSE(stored.empty());
    // The stored text must neither contain the secret nor be its plain base64 form, which would be
    // encoding and not encryption.
    EXPECT_EQ(stored.find(created.raw_secret()), std::string::npos);
    EXPECT_NE(stored, QByteArray::fromStdString(created.raw_secret()).toBase64().toStdString());
    // The two columns are joined into one text: version 1 followed by the permissions as a JSON
    // array in the order given.
    EXPECT_EQ(scalar("SELECT version || permissions FROM t_ApiAccess_version WHERE ApiAccess_id = ?",
                     {QString::fromStdString(id)}),
              "1[\"p1\",\"p2\",\"p3\"]");

    EXPECT_EQ(info(id, DEFAULT_USER).raw_secret(), created.raw_secret());
    // User management is off here, so this refusal comes from the comparison with the owner, not
    // from the acting-user check.
    const auto refused = info(id, "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(refused.status().error().text(), "kForbidden: not authorized to retrieve this secret.");
    EXPECT_TRUE(refused.raw_secret().empty());

    // Revocation ends log-ins but destroys nothing: the owner can still reveal the secret, now
    // marked inactive, while validation refuses it.
    ASSERT_TRUE(revoke(id, DEFAULT_USER).status().successfull());
    const auto revealed = info(id, DEFAULT_USER);
    EXPECT_EQ(revealed.raw_secret(), created.raw_secret());
    EXPECT_FALSE(revealed.metadata().is_active());
    EXPECT_FALSE(validate(created.raw_secret()).valid());
}

TEST_F(ApiAccess, RevokeCountsVersionsOnAndANonNumericVersionGivesTwo) {
    const std::string id = create(DEFAULT_USER, {"p"}).metadata().access_id();
    ASSERT_TRUE(revoke(id, DEFAULT_USER).status().successfull());
    // Revoking what is already revoked succeeds too and writes one more version.
    ASSERT_TRUE(revoke(id, DEFAULT_USER).status().successfull());
    const QVariantList key{QString::fromStdString(id)};
    // Each revocation adds a row instead of changing one: creation wrote 1, the two revocations 2
    // and 3, and the item now points at 3.
    EXPECT_EQ(scalar("SELECT string_agg(version, ',' ORDER BY version) FROM t_ApiAccess_version WHERE ApiAccess_id = ?", key),
              "1,2,3");
    EXPECT_EQ(scalar("SELECT v.version FROM t_ApiAccess a JOIN t_ApiAccess_version v ON "
                     "v.ApiAccess_version_id = a.current_version_id WHERE a.ApiAccess_id = ?", key),
              "3");

    const std::string other = create(DEFAULT_USER, {"p"}).metadata().access_id();
    // A version that is no number must not block the revocation. Its successor is numbered 2, and
    // the digit sorts before the x in the result below.
    scalar("UPDATE t_ApiAccess_version SET version = 'x' WHERE ApiAccess_id = ? RETURNING 1", {QString::fromStdString(other)});
    ASSERT_TRUE(revoke(other, DEFAULT_USER).status().successfull());
    EXPECT_EQ(scalar("SELECT string_agg(version, ',' ORDER BY version) FROM t_ApiAccess_version WHERE ApiAccess_id = ?",
                     {QString::fromStdString(other)}),
              "2,x");
    EXPECT_EQ(revoke("no-such-id", DEFAULT_USER).status().error().text(), "kNotFound: secret does not exist.");
}

TEST_F(ApiAccess, ValidationFollowsTheSettingTheOwnerAndHisPermissions) {
    const std::string named = createUser("apiuser", "Secret-Api-1");
    const std::string defaultSecret = create(DEFAULT_USER, {"A", "B"}).raw_secret();
    // One permission the owner holds and one he does not. The table below expects only the first
    // back, so with user management on the stored list is cut down to what the owner has now.
    const std::string namedSecret = create(named, {constants::PERMISSION_USER_MANAGEMENT_NAME, "Nonexistent"}).raw_secret();
    const std::string predefinedSecret = "PredefinedSecretValue1";
    placePredefined(predefinedSecret, "[\"P\"]");
    // Possible because user management is still off: creation does not ask whether the owner
    // exists.
    const std::string ghostSecret = create("0f0f0f0f-1111-4222-8333-444444444444", {"A"}).raw_secret();
    ASSERT_FALSE(namedSecret.empty());
    ASSERT_FALSE(ghostSecret.empty());

    // valid and statusOk are separate because a refused secret is a successful answer saying no;
    // only an unreadable setting makes the request itself fail.
    struct Case {
        Setting setting;
        // References to the locals above, which outlive the table.
        const std::string& secret;
        const char* ownerFlag;  // set on the named owner for this case, or null
        bool valid;
        std::vector<std::string> permissions;
        bool statusOk;
    };
    const std::vector<std::string> none;
    // Off accepts the default user's secrets, predefined or not, with their permissions as stored,
    // and refuses named owners. On reverses this, and a blocked, locked or inactive owner is
    // refused. Unreadable accepts neither kind, since the manager cannot tell which rule applies.
    const Case cases[] = {
        {Setting::Off, defaultSecret, nullptr, true, {"A", "B"}, true},
        {Setting::Off, predefinedSecret, nullptr, true, {"P"}, true},
        {Setting::Off, namedSecret, nullptr, false, none, true},
        {Setting::On, defaultSecret, nullptr, false, none, true},
        {Setting::On, predefinedSecret, nullptr, false, none, true},
        {Setting::On, namedSecret, nullptr, true, {constants::PERMISSION_USER_MANAGEMENT_NAME}, true},
        {Setting::On, namedSecret, "is_blocked", false, none, true},
        {Setting::On, namedSecret, "is_locked", false, none, true},
        {Setting::On, namedSecret, "inactive", false, none, true},
        {Setting::Unreadable, defaultSecret, nullptr, false, none, false},
        {Setting::Unreadable, namedSecret, nullptr, false, none, false},
    };
    for (const auto& c : cases) {
        switchTo(c.setting);
        // Two flags bar the owner when true, but is_active bars him when false. The table's word
        // inactive stands for that inversion: the column becomes is_active and the value false.
        if (c.ownerFlag) setUserFlag(named, std::string(c.ownerFlag) == "inactive" ? "is_active" : c.ownerFlag,
                                     std::string(c.ownerFlag) != "inactive");
        const auto reply = validate(c.secret);
        const std::string label = std::to_string(static_cast<int>(c.setting)) + " " + (c.ownerFlag ? c.ownerFlag : "-");
        EXPECT_EQ(reply.valid(), c.valid) << label;
        EXPECT_EQ(reply.status().successfull(), c.statusOk) << label << reply.status().error().text();
        EXPECT_EQ(std::vector<std::string>(reply.permissions().begin(), reply.permissions().end()), c.permissions) << label;
        // A refused secret must not reveal whose it is.
        EXPECT_EQ(reply.user_uuid().empty(), !c.valid) << label;
        if (!c.statusOk) {
            EXPECT_EQ(reply.status().error().text(), "kErrorDb: could not read user-management setting.") << label;
        }
        // Puts all three flags back, so a case does not depend on the one before it.
        if (c.ownerFlag) {
            setUserFlag(named, "is_blocked", false);
            setUserFlag(named, "is_locked", false);
            setUserFlag(named, "is_active", true);
        }
    }
    switchTo(Setting::On);
    EXPECT_FALSE(validate(ghostSecret).valid());  // owner missing
    // No secret at all is an input error, whereas the unknown one below is simply not valid.
    EXPECT_EQ(validate("").status().error().text(), "kInvalidInput: secret is required.");
    EXPECT_FALSE(validate("NoSuchSecretAtAll00000").valid());
}

TEST_F(ApiAccess, ListsFollowTheSettingAndAnUnreadableOneCountsAsEnabled) {
    const std::string named = createUser("lister", "Secret-List-1");
    create(DEFAULT_USER, {"A"});
    create(named, {"B"});
    placePredefined("PredefinedSecretValue2", "[\"P\"]");
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(named);
    const auto list = [&] {
        return apiCall<proto::korvane::ds::common::UniqueID, aa::ApiAccessListResponse>(&ApiStub::GetApiAccessesForUser, id)
            .accesses_size();
    };
    // The request names the other user, yet with user management off the default user's accesses
    // are listed.
    switchTo(Setting::Off);
    EXPECT_EQ(list(), 2);  // the default user's, predefined included
    switchTo(Setting::On);
    EXPECT_EQ(list(), 1);
    // One, as with On: a listing treats an unreadable setting as enabled, where validation would
    // fail the request.
    switchTo(Setting::Unreadable);
    EXPECT_EQ(list(), 1);
}

TEST_F(ApiAccess, WhileUserManagementIsOnTheActingUserIsChecked) {
    const std::string admin = createUser("apiadmin", "Secret-Adm-1");
    const std::string guest = createUser("apiguest", "Secret-Gst-1", constants::ROLE_GUEST_ID);
    switchTo(Setting::On);
    // The guest is refused both when acting for the administrator and, on the next line, for
    // himself: owning the access is not enough without the right to manage it.
    EXPECT_EQ(create(admin, {"A"}, guest).status().error().text(), "kForbidden: not authorized.");
    EXPECT_EQ(create(guest, {"A"}).status().error().text(), "kForbidden: not authorized.");
    const auto created = create(admin, {"A"});
    ASSERT_TRUE(created.status().successfull()) << created.status().error().text();
    const std::string id = created.metadata().access_id();
    // The owner's view afterwards shows the access still active, so the refusal came before any
    // write.
    EXPECT_EQ(revoke(id, guest).status().error().text(), "kForbidden: not authorized.");
    EXPECT_TRUE(info(id, admin).metadata().is_active());
    // The check looks at the acting user's state now, so locking the owner stops even the reveal
    // of his own secret until the lock is lifted.
    setUserFlag(admin, "is_locked", true);
    EXPECT_EQ(info(id, admin).status().error().text(), "kForbidden: not authorized.");
    setUserFlag(admin, "is_locked", false);
    EXPECT_TRUE(revoke(id, admin).status().successfull());
    // One row from the creation and one from the successful revocation; the refused attempt left
    // none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_version WHERE ApiAccess_id = ?", {QString::fromStdString(id)}), "2");
}

// The store with its single read by id failing, as a lost connection would make it.
class StoreWithFailingRead final : public apiaccess::ApiAccessDatabaseInterface {
public:
    // Wraps the real store and forwards everything else to it, so a manager that went on after the
    // failed read would really change the database.
    explicit StoreWithFailingRead(std::shared_ptr<apiaccess::ApiAccessDatabaseInterface> s) : store(std::move(s)) {}
    bool CreateApiAccess(const apiaccess::NewApiAccessRecord& r, std::string& e) override {
        return store->CreateApiAccess(r, e);
    }
    bool GetApiAccessesForUser(const std::string& u, std::vector<apiaccess::ApiAccessRecord>& o, std::string& e,
                               bool p) override {
        return store->GetApiAccessesForUser(u, o, e, p);
    }
    bool GetPredefinedApiAccesses(std::vector<apiaccess::ApiAccessRecord>& o, std::string& e) override {
        return store->GetPredefinedApiAccesses(o, e);
    }
    // Fails with an error text and leaves the record and the flag as they were, which differs from
    // a successful read that finds nothing.
    bool GetApiAccess(const std::string&, apiaccess::ApiAccessRecord&, bool&, std::string& e) override {
        e = "connection lost";
        return false;
    }
    bool RevokeApiAccess(const std::string& a, const std::string& u, bool& f, bool& p, std::string& e) override {
        return store->RevokeApiAccess(a, u, f, p, e);
    }
    bool GetActiveApiAccesses(std::vector<apiaccess::ApiAccessRecord>& o, std::string& e) override {
        return store->GetActiveApiAccesses(o, e);
    }
    bool FindApiAccessByDigest(const std::string& d, apiaccess::ApiAccessRecord& o, bool& f, std::string& e) override {
        return store->FindApiAccessByDigest(d, o, f, e);
    }
    bool GetActiveApiAccessesWithoutDigest(std::vector<apiaccess::ApiAccessRecord>& o, std::string& e) override {
        return store->GetActiveApiAccessesWithoutDigest(o, e);
    }
    bool StoreApiAccessDigest(const std::string& a, const std::string& d, std::string& e) override {
        return store->StoreApiAccessDigest(a, d, e);
    }
    bool KeepDigestKey(const std::string& c, std::string& s, std::string& e) override {
        return store->KeepDigestKey(c, s, e);
    }
    bool GetSealedDigestKey(std::string& k, std::string& e) override { return store->GetSealedDigestKey(k, e); }
    bool ReplaceDigestKey(const std::string& k, std::string& e) override { return store->ReplaceDigestKey(k, e); }

private:
    std::shared_ptr<apiaccess::ApiAccessDatabaseInterface> store;
};

TEST_F(ApiAccess, WhileUserManagementIsOnAnOwnerThatCannotBeReadStopsTheRevoke) {
    const std::string admin = createUser("apiowner", "Secret-Own-1");
    const std::string guest = createUser("apiother", "Secret-Oth-1", constants::ROLE_GUEST_ID);
    switchTo(Setting::On);
    const auto created = create(admin, {"A"});
    ASSERT_TRUE(created.status().successfull()) << created.status().error().text();
    // A second manager on the same rows as the fixture's, called directly instead of over gRPC. It
    // gets no system service, as a revocation neither encrypts nor decrypts.
    apiaccess::ApiAccessManager blind(std::make_shared<StoreWithFailingRead>(store),
                                      std::make_shared<clients::ApplicationSettingsServiceClient>(settingsHost->address()),
                                      nullptr, DEFAULT_USER,
                                      std::make_shared<gRPC::UsermanagementServiceClient>(host->address()),
                                      std::make_shared<usermanagement::ActingUserCheck>(layer, setting));
    aa::ApiAccessActionRequest request;
    request.set_access_id(created.metadata().access_id());
    // Someone other than the owner asks, so skipping the ownership check on a failed read would
    // show as a wrongful revocation.
    request.set_acting_user_uuid(guest);
    aa::RevokeApiAccessResponse reply;
    blind.RevokeApiAccess(request, &reply);
    // A database error, not a refusal: without the record the manager cannot know whose access it
    // is. The validation below proves that the row was left alone.
    EXPECT_EQ(reply.status().error().text(), "kErrorDb: could not revoke secret.");
    EXPECT_TRUE(validate(created.raw_secret()).valid());
}

// Revealing needs the system service; a log-in, found by its digest, does not.
TEST_F(ApiAccess, TheSystemServiceFailingOrHangingAtDecryptRevealsNothingButLogInsGoOn) {
    for (const char* mode : {"fail", "hang"}) {
        // The access is made with a working system service, since creating it needs encryption;
        // only then is a failing one put in its place.
        startSim({});
        const auto created = create(DEFAULT_USER, {"A"});
        ASSERT_TRUE(created.status().successfull());
        // Only the decrypt call is disturbed. Failing answers with an error at once, hanging runs
        // into the client's 300 millisecond deadline, and both must end in the same reply.
        sim::sysgov::SysgovOptions options;
        (std::string(mode) == "fail" ? options.failRpc : options.hangRpc) = "DecryptSecret";
        startSim(options);
        switchTo(Setting::Off);
        EXPECT_EQ(info(created.metadata().access_id(), DEFAULT_USER).status().error().text(), "failed to decrypt secret.")
            << mode;
        // Works although the manager is new as well: it reads the digest key from the database and
        // compares digests, so nothing has to be decrypted.
        const auto reply = validate(created.raw_secret());
        EXPECT_TRUE(reply.status().successfull()) << mode;
        EXPECT_TRUE(reply.valid()) << mode;
    }
}

TEST_F(ApiAccess, ASecretIsFoundByItsDigestAndOlderAccessesGetTheirsOnce) {
    // A record left under this name would be counted along.
    std::remove(recordPath.c_str());
    sim::sysgov::SysgovOptions options;
    options.recordPath = recordPath;
    startSim(options);
    switchTo(Setting::Off);
    std::vector<aa::CreateApiAccessResponse> created;
    for (int i = 0; i < 4; ++i) created.push_back(create(DEFAULT_USER, {"A"}));
    ASSERT_TRUE(created.back().status().successfull());
    // Creation stores the digest itself, so all four have theirs before any validation.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_digest"), "4");
    // Neither the digest nor its key holds the secret as it stands.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_digest WHERE secret_digest = ?",
                     {QString::fromStdString(created[0].raw_secret())}),
              "0");
    // Done before the count is taken, because a manager's first validation also runs its pass over
    // accesses without a digest.
    EXPECT_EQ(validate(created[2].raw_secret()).access_id(), created[2].metadata().access_id());
    const int before = decryptions();
    // As long as a real secret, so they are refused for not matching and not for their length.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(validate("WrongSecretWrongSecret").valid());
    EXPECT_TRUE(validate(created[1].raw_secret()).valid());
    EXPECT_EQ(decryptions(), before) << "no stored secret is decrypted to find one";

    // Accesses stored before their digests were kept: the next start decrypts each once.
    scalar("DELETE FROM t_ApiAccess_digest WHERE ApiAccess_id <> ? RETURNING 1",
           {QString::fromStdString(created[0].metadata().access_id())});
    // Revoked while it has no digest, so the pass must skip it: with it, three decryptions would
    // be counted below instead of two.
    ASSERT_TRUE(revoke(created[3].metadata().access_id(), DEFAULT_USER).status().successfull());
    // A new manager has not done its pass yet. The simulator stays, so the secrets can still be
    // opened and the same record goes on.
    startApi();
    const int restarted = decryptions();
    // This one validation triggers the whole pass, so it decrypts the access at index 2 as well as
    // the one asked for.
    EXPECT_TRUE(validate(created[1].raw_secret()).valid());
    EXPECT_EQ(decryptions() - restarted, 2) << "the two active accesses without digest";
    EXPECT_TRUE(validate(created[2].raw_secret()).valid());
    EXPECT_FALSE(validate(created[3].raw_secret()).valid());
    EXPECT_FALSE(validate("WrongSecretWrongSecret").valid());
    // Neither a further valid secret nor a revoked or wrong one starts another pass.
    EXPECT_EQ(decryptions() - restarted, 2);
    // The one left by the deletion and the two just filled in; the revoked access got none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_digest"), "3");
    std::remove(recordPath.c_str());
}

// A system export keeps the rows; the device reset destroys the system service's key, so after
// the import the system service (here a new one) holds another. A secret stored with its digest
// key beside it logs in again; one whose digest key an older version kept sealed with the lost
// key can never be checked again and is revoked rather than listed as active.
TEST_F(ApiAccess, AfterAnImportOnAResetDeviceStoredSecretsLogInOrAreRevoked) {
    switchTo(Setting::Off);
    const auto kept = create(DEFAULT_USER, {"A"});
    ASSERT_TRUE(kept.status().successfull());
    startSim({});  // reset and import: rows as they were, another device key
    // The digest key came along in the database and does not depend on the device, so the log-in
    // works while the reveal below fails.
    EXPECT_EQ(validate(kept.raw_secret()).access_id(), kept.metadata().access_id());
    EXPECT_EQ(info(kept.metadata().access_id(), DEFAULT_USER).status().error().text(), "failed to decrypt secret.");

    // The layout of older versions: the digest key sealed by the system service, a digest lost.
    const auto older = create(DEFAULT_USER, {"A"});
    ASSERT_TRUE(older.status().successfull());
    std::string sealed;
    // Rebuilds the older layout from the key in use: the same key text, sealed by the present
    // simulator, goes into the older table and the plain row is deleted. The first access keeps
    // its digest, the second loses it.
    ASSERT_TRUE(manager->encryptSecret(scalar("SELECT salt FROM t_ApiAccess_digest_salt"), sealed));
    scalar("INSERT INTO t_ApiAccess_digest_key VALUES ('secret-digest', ?) RETURNING 1", {QString::fromStdString(sealed)});
    scalar("DELETE FROM t_ApiAccess_digest_salt RETURNING 1");
    scalar("DELETE FROM t_ApiAccess_digest WHERE ApiAccess_id = ? RETURNING 1",
           {QString::fromStdString(older.metadata().access_id())});
    startApi();  // on the same device the sealed key is taken over with its digests
    // Proves that the sealed key was taken over unchanged, as a new key would not reproduce this
    // digest. The pass does not touch this access, whose secret was sealed by an earlier
    // simulator.
    EXPECT_TRUE(validate(kept.raw_secret()).valid());
    // Its digest was missing and is made anew, which works because this simulator sealed the
    // secret.
    EXPECT_TRUE(validate(older.raw_secret()).valid());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_digest"), "2");

    // Takes the plain key away once more, so that after the reset only the sealed one could help,
    // and that can no longer be opened.
    scalar("DELETE FROM t_ApiAccess_digest_salt RETURNING 1");
    scalar("DELETE FROM t_ApiAccess_digest WHERE ApiAccess_id = ? RETURNING 1",
           {QString::fromStdString(older.metadata().access_id())});
    startSim({});  // such a database imported on a reset device
    proto::korvane::ds::common::UniqueID owner;
    owner.set_uuid(DEFAULT_USER);
    // The listing comes before any validation, so it has to run the pass itself and revoke what
    // cannot be checked before it answers.
    const auto listed =
        apiCall<proto::korvane::ds::common::UniqueID, aa::ApiAccessListResponse>(&ApiStub::GetApiAccessesForUser, owner);
    EXPECT_TRUE(listed.status().successfull());
    EXPECT_EQ(listed.accesses_size(), 0);
    // Both are affected: one still has a digest, but made with the lost key, and the other has
    // none. The answer is a plain no, not an error.
    for (const auto* secret : {&kept, &older}) {
        const auto reply = validate(secret->raw_secret());
        EXPECT_TRUE(reply.status().successfull());
        EXPECT_FALSE(reply.valid());
    }
    // One inactive version for each of the two accesses, so the later validations did not revoke
    // them again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_version WHERE NOT is_active"), "2");
    // No restart in between: the same manager has a usable key again.
    const auto made = create(DEFAULT_USER, {"A"});  // new secrets work at once
    EXPECT_TRUE(validate(made.raw_secret()).valid());
}

TEST_F(ApiAccess, ACheckByIdFollowsRevocationAndTheOwnersState) {
    const std::string named = createUser("checked", "Secret-Chk-1");
    const auto defaults = create(DEFAULT_USER, {"A"});
    const auto owned = create(named, {constants::PERMISSION_USER_MANAGEMENT_NAME});
    const auto revoked = create(DEFAULT_USER, {"A"});
    ASSERT_TRUE(revoke(revoked.metadata().access_id(), DEFAULT_USER).status().successfull());
    struct Case {
        Setting setting;
        std::string accessId;
        // Here the column itself, unlike the validation table: is_active is set to false for its
        // case, any other flag to true.
        const char* ownerFlag;
        bool valid;
    };
    // Follows the same rules as a validation by secret. A revoked access and an unknown id both
    // count as not valid, not as an error.
    const Case cases[] = {
        {Setting::Off, defaults.metadata().access_id(), nullptr, true},
        {Setting::Off, revoked.metadata().access_id(), nullptr, false},
        {Setting::Off, "no-such-access", nullptr, false},
        {Setting::Off, owned.metadata().access_id(), nullptr, false},
        {Setting::On, owned.metadata().access_id(), nullptr, true},
        {Setting::On, owned.metadata().access_id(), "is_blocked", false},
        {Setting::On, owned.metadata().access_id(), "is_active", false},
        {Setting::On, defaults.metadata().access_id(), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accessId + " " + (c.ownerFlag ? c.ownerFlag : "-"));
        switchTo(c.setting);
        // For is_blocked the comparison gives true and for is_active false, the barring value in
        // each case. The line at the end of the loop uses the opposite comparison to undo it.
        if (c.ownerFlag) setUserFlag(named, c.ownerFlag, std::string(c.ownerFlag) != "is_active");
        const auto reply = check(c.accessId);
        EXPECT_TRUE(reply.status().successfull()) << reply.status().error().text();
        EXPECT_EQ(reply.valid(), c.valid);
        // A refused check does not repeat the id, not even the one the caller sent.
        EXPECT_EQ(reply.access_id(), c.valid ? c.accessId : "");
        if (c.ownerFlag) setUserFlag(named, c.ownerFlag, std::string(c.ownerFlag) == "is_active");
    }
    EXPECT_EQ(check("").status().error().text(), "kInvalidInput: access_id is required.");
}

// The server ends the store's session as a PostgreSQL restart does ("terminating connection due
// to administrator command"); the first call after it runs in a new session.
TEST_F(ApiAccess, TheFirstCallsAfterTheDatabaseEndedTheSessionSucceed) {
    // Outside the fixture's transaction, which the ended session would take along; the rows
    // written are removed at the end.
    ASSERT_TRUE(QSqlQuery(db).exec("ROLLBACK"));
    // A destructor, so the committed rows also go when an assertion ends the test early. Digests
    // and versions are deleted before the items they belong to. The closing BEGIN gives the base
    // fixture back the open transaction it had.
    struct Cleanup {
        QSqlDatabase db;
        ~Cleanup() {
            for (const char* table : {"t_ApiAccess_digest", "t_ApiAccess_digest_key", "t_ApiAccess_version", "t_ApiAccess"})
                QSqlQuery(db).exec(QString("DELETE FROM ") + table);
            QSqlQuery(db).exec("BEGIN");
        }
    } cleanup{db};
    switchTo(Setting::Off);
    const auto before = create(DEFAULT_USER, {"A"});
    ASSERT_TRUE(before.status().successfull());
    const auto endSession = [&] {
        // Asked on the connection the store shares, so this is the session to end. It is read anew
        // each time, because the reconnect after the previous end gave another process id.
        const QString pid = QString::fromStdString(scalar("SELECT pg_backend_pid()"));
        // Sent over a separate maintenance connection, since a session ending itself could not
        // report success. An empty text means no error.
        ASSERT_EQ(testsupport::PgTestDatabase::runOnMaintenance(pg->server(), "SELECT pg_terminate_backend(" + pid + ")"),
                  "");
        // Ending a session only sends a signal, so its end has to be awaited. The block raises an
        // error while the process is still listed, which makes a non-empty answer mean still
        // alive.
        const QString alive = "DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = " + pid +
                              ") THEN RAISE 'alive'; END IF; END$$";
        // Up to 500 tries with 10 milliseconds between them, about five seconds of waiting.
        for (int i = 0; i < 500 && !testsupport::PgTestDatabase::runOnMaintenance(pg->server(), alive).isEmpty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    // Each round puts another kind of call first after the loss: a validation, then a creation,
    // then a listing.
    endSession();
    const auto validated = validate(before.raw_secret());
    EXPECT_TRUE(validated.status().successfull()) << validated.status().error().text();
    EXPECT_TRUE(validated.valid());
    endSession();
    const auto after = create(DEFAULT_USER, {"A"});
    EXPECT_TRUE(after.status().successfull()) << after.status().error().text();
    EXPECT_TRUE(validate(after.raw_secret()).valid());
    endSession();
    proto::korvane::ds::common::UniqueID owner;
    owner.set_uuid(DEFAULT_USER);
    const auto listed =
        apiCall<proto::korvane::ds::common::UniqueID, aa::ApiAccessListResponse>(&ApiStub::GetApiAccessesForUser, owner);
    EXPECT_TRUE(listed.status().successfull());
    // The access made before the first loss and the one made after the second; neither was lost or
    // stored twice by a repeated call.
    EXPECT_EQ(listed.accesses_size(), 2);
}

TEST_F(ApiAccess, AFailedVersionWriteLeavesNoItemBehind) {
    // Goes straight to the store, so the ids can be chosen; the manager is not involved and the
    // text for the secret is not really encrypted.
    apiaccess::NewApiAccessRecord first{"item-1", "version-1", DEFAULT_USER, "n", DEFAULT_USER, "t", "enc", {"A"}, ""};
    std::string error;
    ASSERT_TRUE(store->CreateApiAccess(first, error)) << error;
    apiaccess::NewApiAccessRecord clash = first;
    clash.access_id = "item-2";  // its version id is taken
    // The item itself would be accepted, but its version id clashes, so both writes must be undone
    // together.
    EXPECT_FALSE(store->CreateApiAccess(clash, error));
    EXPECT_FALSE(error.empty());
    // That this query runs at all matters too: PostgreSQL refuses further statements in a
    // transaction after an error, so the store must have undone the failed part within the
    // fixture's transaction.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess"), "1");
    std::vector<apiaccess::ApiAccessRecord> all;
    EXPECT_TRUE(store->GetActiveApiAccesses(all, error)) << error;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].encrypted_secret, "enc");
    // Valid JSON but an object, not a list. Reading still succeeds and grants no permissions, so
    // one odd row does not make the others unreadable.
    scalar("UPDATE t_ApiAccess_version SET permissions = '{\"a\":1}' RETURNING 1");
    all.clear();
    EXPECT_TRUE(store->GetActiveApiAccesses(all, error));
    EXPECT_TRUE(all.at(0).permissions.empty());
}

// A NUL character, which no stored text may hold, is refused by the field it is in, and
// nothing is stored.
TEST_F(ApiAccess, ANulCharacterIsRefusedNamingItsField) {
    // The length is given because construction from the literal alone would stop at the NUL: 5 + 1
    // + 3 = 9 characters.
    const std::string nul("robot\0two", 9);
    const struct {
        const char* field;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*place)(aa::CreateApiAccessRequest&, const std::string&);
    } cases[] = {
        {"user_uuid", [](aa::CreateApiAccessRequest& r, const std::string& t) { r.set_user_uuid(t); }},
        {"name", [](aa::CreateApiAccessRequest& r, const std::string& t) { r.set_name(t); }},
        {"permissions", [](aa::CreateApiAccessRequest& r, const std::string& t) { r.add_permissions(t); }},
        {"acting_user_uuid", [](aa::CreateApiAccessRequest& r, const std::string& t) { r.set_acting_user_uuid(t); }},
    };
    for (const auto& c : cases) {
        aa::CreateApiAccessRequest request;
        request.set_user_uuid(DEFAULT_USER);
        request.set_name("robot");
        request.add_permissions("p1");
        request.set_acting_user_uuid(DEFAULT_USER);
        // Applied to an otherwise valid request, so the refusal can only come from this field. For
        // permissions the text is added as a second entry, which shows that not just the first is
        // examined.
        c.place(request, nul);
        const auto reply =
            apiCall<aa::CreateApiAccessRequest, aa::CreateApiAccessResponse>(&ApiStub::CreateApiAccess, request);
        EXPECT_FALSE(reply.status().successfull()) << c.field;
        EXPECT_EQ(reply.status().error().text(),
                  std::string("kInvalidInput: ") + c.field + " must not contain a NUL character.");
        EXPECT_TRUE(reply.raw_secret().empty()) << c.field;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess"), "0");

    const std::string id = create(DEFAULT_USER, {"p"}).metadata().access_id();
    // Revocation examines its acting user in the same way, and the single version counted below
    // shows that it stopped before writing.
    EXPECT_EQ(revoke(id, std::string("dd\0dd", 5)).status().error().text(),
              "kInvalidInput: acting_user_uuid must not contain a NUL character.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess_version WHERE ApiAccess_id = ?", {QString::fromStdString(id)}),
              "1");
}

// A secret's name past the one cap for names (one byte past it, and eight megabytes) is refused
// naming its field, and nothing is stored; a name of exactly the cap is stored and listed whole.
TEST_F(ApiAccess, ANamePastTheCapIsRefusedAndTheCapIsStored) {
    // Like create, but with the name free to choose; it registers the secret itself because it
    // bypasses that helper.
    const auto createNamed = [&](const std::string& name) {
        aa::CreateApiAccessRequest request;
        request.set_user_uuid(DEFAULT_USER);
        request.set_name(name);
        request.add_permissions("p1");
        request.set_acting_user_uuid(DEFAULT_USER);
        auto reply = apiCall<aa::CreateApiAccessRequest, aa::CreateApiAccessResponse>(&ApiStub::CreateApiAccess, request);
        hideSecret(reply.raw_secret());
        return reply;
    };
    // The second size is 8 << 20 = 8388608 bytes, above gRPC's default receive limit of 4 MB. The
    // host must let it through for the reply to name the field instead of the call failing in
    // transport.
    for (const std::size_t size : {constants::MAX_NAME_BYTES + 1, std::size_t{8} << 20}) {
        const auto reply = createNamed(std::string(size, 'n'));
        EXPECT_FALSE(reply.status().successfull()) << size;
        // The cap is written out, so this text has to change together with MAX_NAME_BYTES.
        EXPECT_EQ(reply.status().error().text(), "kInvalidInput: Text field \"name\" is longer than 2000 bytes.");
        EXPECT_TRUE(reply.raw_secret().empty()) << size;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApiAccess"), "0");

    // The cap is inclusive: 2000 bytes pass where 2001 were refused, and the listing must return
    // them uncut.
    const std::string longest(constants::MAX_NAME_BYTES, 'n');
    ASSERT_TRUE(createNamed(longest).status().successfull());
    proto::korvane::ds::common::UniqueID owner;
    owner.set_uuid(DEFAULT_USER);
    const auto listed =
        apiCall<proto::korvane::ds::common::UniqueID, aa::ApiAccessListResponse>(&ApiStub::GetApiAccessesForUser, owner);
    ASSERT_EQ(listed.accesses_size(), 1);
    EXPECT_EQ(listed.accesses(0).name(), longest);
}

// Without a store every operation that reads or writes it fails as a database failure.
TEST(ApiAccessWithoutStore, EveryStoreOperationFailsAsADatabaseFailure) {
    // Settings and system service are missing as well, yet the replies below must name the
    // database failure. No server is involved; the methods are called directly.
    apiaccess::ApiAccessManager lone(nullptr, nullptr, nullptr, DEFAULT_USER);
    proto::korvane::ds::common::UniqueID user;
    user.set_uuid(DEFAULT_USER);
    aa::ApiAccessListResponse list;
    lone.GetApiAccessesForUser(user, &list);
    aa::ApiAccessActionRequest action;
    action.set_access_id("some-access");
    action.set_acting_user_uuid(DEFAULT_USER);
    aa::ApiAccessInfoResponse info;
    lone.GetApiAccessInfo(action, &info);
    aa::RevokeApiAccessResponse revoked;
    lone.RevokeApiAccess(action, &revoked);
    aa::ValidateApiAccessRequest secret;
    secret.set_secret("any-secret");
    aa::ValidateApiAccessResponse validated;
    lone.ValidateApiAccess(secret, &validated);
    // The texts differ by operation: listing and validation could not read accesses, a reveal
    // could not read the secret, a revocation could not revoke it. The pointers refer to the
    // replies above, which outlive the table.
    const std::pair<const proto::korvane::ds::status::RequestStatus*, const char*> cases[] = {
        {&list.status(), "kErrorDb: could not read accesses."},
        {&info.status(), "kErrorDb: could not read secret."},
        {&revoked.status(), "kErrorDb: could not revoke secret."},
        {&validated.status(), "kErrorDb: could not read accesses."},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_FALSE(status->successfull()) << text;
        EXPECT_EQ(status->error().text(), text);
    }
    // A failed lookup must not leave the secret looking accepted.
    EXPECT_FALSE(validated.valid());
}

}  // namespace
