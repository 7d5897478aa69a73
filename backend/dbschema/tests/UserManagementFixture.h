/*
 * Exercises the user-management service through gRPC calls while the test holds the database
 * connection beneath it. The suite creates the database and commits the schema steps once; each
 * test then runs in a transaction that TearDown rolls back. Service and helpers share that
 * connection, so direct queries see what the service wrote before anything is committed. Passwords
 * given to createUser and login are collected, and TearDown searches the logs for them and for the
 * stored hashes and salts.
 */
#pragma once

// A fresh database at the permission steps' state, the manager over it with a clock and a
// user-management setting the test controls, and the service on a real loopback channel.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "constants/UserManagementDefaults.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbUserManagement.h"
#include "dbschema/PermissionSteps.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_17.h"
#include "dbschema/SchemaUpdater_0_0_21.h"
#include "dbutils/PostgresDbProvider.h"
#include "grpcserver/GrpcHost.h"
#include "utils/grpc/ClientChannel.h"
#include "logging/Logger.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"
#include "usermanagement/ManagerStatus.h"
#include "usermanagement/UserManagementConfig.h"
#include "usermanagement/UsermanagementServiceImpl.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

namespace korvane::usermanagement::test {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
using Stub = ::grpc::korvane::usermanagement::UserManagementService::Stub;
using StatusCode = um::StatusCode;

using schematest::runStep;

// Tests change the value through the fixture's setting pointer, and the next call returns it. An
// empty optional gives a third state beside on and off.
struct SwitchableSetting : UserManagementSetting {
    std::optional<bool> value = false;
    std::optional<bool> isUserManagementEnabled() override { return value; }
};

// Static members last for the whole suite. The others start afresh with each test, because
// GoogleTest builds a new fixture object for every case.
class UserManagementDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's logs.
        logDirectory = std::filesystem::temp_directory_path() / ("um_logs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(logDirectory);
        logging::Logger::instance().initialize("um-test", logDirectory.string(), false, 8, 8, "10 M", "2",
                                               logDirectory.string(), "1 days");
        // Owned by the suite and deleted in TearDownTestSuite. It has to exist before the config
        // factory, which takes the database name from it.
        pg = new testsupport::PgTestDatabase("user_management");
        configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg->name().toStdString());
        coreManager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        QSqlDatabase db = pg->database();
        tessaro::dblayer::SchemaUpdater_0_0_1 first(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_8 sensorApi(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_14 logExport(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_16 systemImport(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_17 logs(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_18 revoke(coreManager);
        tessaro::dblayer::SchemaUpdater_0_0_21 appendOrder(coreManager);
        // The steps run in this order, and runStep commits each one, so the schema survives the
        // rollback after every test. A failing step ends the setup here and names its version.
        for (dbcore::SchemaUpdaterInterface* step : std::initializer_list<dbcore::SchemaUpdaterInterface*>{
                 &first, &sensorApi, &logExport, &systemImport, &logs, &revoke, &appendOrder}) {
            ASSERT_TRUE(runStep(*step, db)) << step->version().toString().toStdString();
        }
    }
    static void TearDownTestSuite() {
        // Statements are released while the connection still exists, before the database object
        // goes.
        orm::releaseStatements(pg->database());
        delete pg;
        pg = nullptr;
        coreManager.reset();
        configFactory.reset();
        logging::Logger::instance().shutdown();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing; the result is ignored.
        std::filesystem::remove_all(logDirectory, ignored);
    }

    void SetUp() override {
        db = pg->database();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("BEGIN"));  // undone in TearDown: every case starts from the fresh defaults
        ASSERT_TRUE(q.exec("SAVEPOINT fixture"));
        // A QSqlDatabase copy is another handle on the same connection, so the layer works inside
        // the transaction opened above. With a connection of its own, its writes would escape the
        // rollback and stay hidden from the helpers' queries until committed.
        layer = std::make_shared<dblayer::DbUserManagement>(std::make_unique<QSqlDatabase>(db));
        setting = std::make_shared<SwitchableSetting>();
        // Both clocks are lambdas that read the fixture at the moment of the call, so a test moves
        // time by changing now, without a new manager. They capture this, so the manager must not
        // outlive the fixture.
        manager = std::make_shared<UsermanagementManager>(
            layer, std::make_shared<tessaro::projectconfig::UserManagementConfig>(), setting, [this] { return now; },
            [this] { return steadyNow(); });
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"User management test"});
        host->addService(std::make_shared<gRPC::UsermanagementServiceImpl>(manager, true));
        // The host must be running before its address is used for the channel below.
        ASSERT_TRUE(host->initialize());
        // The channel every client of the system uses, with its message limits.
        stub = ::grpc::korvane::usermanagement::UserManagementService::NewStub(
            utils::grpc::makeClientChannel(host->address()));
    }

    void TearDown() override {
        // The server stops first, so that no call is still using the manager or the connection
        // while they are taken down.
        host->uninitialize();
        stub.reset();
        host.reset();
        manager.reset();
        QSqlQuery secrets(db);
        // Has to come before ROLLBACK, which removes the versions written by this test together
        // with their hashes and salts.
        ASSERT_TRUE(secrets.exec("SELECT password_hash, password_salt FROM t_user_version"));
        std::vector<std::string> hidden(passwords.begin(), passwords.end());
        while (secrets.next()) {
            hidden.push_back(secrets.value(0).toString().toStdString());
            hidden.push_back(secrets.value(1).toString().toStdString());
        }
        layer.reset();
        QSqlQuery(db).exec("ROLLBACK");
        logging::Logger::instance().shutdown();
        expectLogsFreeOf(hidden);
    }

    // No password, hash or salt in any log line written so far.
    static void expectLogsFreeOf(const std::vector<std::string>& secrets) {
        std::string logs;
        for (const auto& entry : std::filesystem::directory_iterator(logDirectory)) {
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            logs += text.str();
        }
        // An empty log would let the search below succeed without having checked anything.
        ASSERT_FALSE(logs.empty());
        for (const auto& secret : secrets) {
            // Values under six characters are skipped, as they could turn up in ordinary log text
            // by chance: "admin" is not searched for, "admin1" is. This also leaves out empty
            // values, which find would report at position 0. On failure the position is printed,
            // not the secret.
            if (secret.size() >= 6) { EXPECT_EQ(logs.find(secret), std::string::npos) << "secret in the log"; }
        }
    }

    // Calls an RPC over the channel and fails the test on a transport error.
    template <class Request, class Reply, class Method>
    Reply call(Method method, const Request& request) {
        ::grpc::ClientContext context;
        Reply reply;
        // Only a failed call shows in this status. A refusal by the service comes back inside the
        // reply, where callers read it with codeOf. After a failure the test continues with
        // whatever the reply holds.
        const ::grpc::Status status = ((*stub).*method)(&context, request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return reply;
    }

    static StatusCode codeOf(const proto::korvane::ds::status::RequestStatus& status) { return extendedStatusOf(status); }

    // A new user of the role over the service; its item identifier.
    std::string createUser(const std::string& name, const std::string& password,
                           const std::string& roleId = constants::ROLE_ADMIN_ID, const std::string& actingUser = "") {
        // Noted before the call, so the log search covers the password even if the user is
        // refused.
        passwords.insert(password);
        um::User user;
        user.mutable_header()->set_name(name);
        user.mutable_header()->set_editedbyuseruuid(actingUser);
        user.mutable_header()->set_createdbyuseruuid(actingUser);
        user.set_fullname(name + " full");
        user.mutable_role_uuid()->set_itemuuid(roleId);
        user.set_password_plantext(password);
        const auto reply = call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, user);
        EXPECT_TRUE(reply.status().successfull()) << name << " " << codeOf(reply.status());
        // This is the identifier that user() and eventDetails() expect.
        return reply.itemversionuuidpair().itemuuid();
    }

    um::User user(const std::string& itemId) {
        common::UniqueID id;
        id.set_uuid(itemId);
        const auto reply = call<common::UniqueID, common::GenericResponse>(&Stub::GetASpecificUser, id);
        um::User stored;
        // The user travels packed in a generic message. If the data is missing or of another type,
        // the expectation fails and an empty user is returned.
        EXPECT_TRUE(reply.data().UnpackTo(&stored));
        return stored;
    }

    // Stores a changed copy of the user as the acting user (setting off unless switched on).
    StatusCode update(um::User changed, const std::string& actingUser = "") {
        // The parameter is a copy, so the caller's user keeps its own editor.
        changed.mutable_header()->set_editedbyuseruuid(actingUser);
        return codeOf(call<um::User, common::CreateUpateResponse>(&Stub::UpdateUser, changed).status());
    }

    StatusCode login(const std::string& name, const std::string& password) {
        // Wrong passwords are noted too: a rejected login must not leave its password in the log
        // either.
        passwords.insert(password);
        um::UserCredentials credentials;
        credentials.set_username(name);
        credentials.set_password_plantext(password);
        const auto reply =
            call<um::UserCredentials, proto::korvane::ds::status::RequestStatus>(&Stub::AuthenticateUserAndLoginAuthLogs,
                                                                                credentials);
        // The reply states the outcome twice, as a flag and as a code, and the two must agree.
        EXPECT_EQ(reply.successfull(), codeOf(reply) == um::kOk);
        return codeOf(reply);
    }

    // Details of the user's log events, newest first.
    std::vector<std::string> eventDetails(const std::string& itemId) {
        QSqlQuery q(db);
        // The test clock stands still until a test moves it, so events can share a timestamp.
        // ctid, the row's physical position, then puts the later insert first, as long as no freed
        // space is reused. A null in either joined column makes the whole entry an empty string.
        q.prepare("SELECT event_type || ':' || details FROM t_user_auth_logs WHERE user_uuid = ? "
                  "ORDER BY ts_at::timestamptz DESC, ctid DESC");
        q.addBindValue(QString::fromStdString(itemId));
        EXPECT_TRUE(q.exec());
        std::vector<std::string> details;
        while (q.next()) details.push_back(q.value(0).toString().toStdString());
        return details;
    }

    // Values are bound to the placeholders in order. No row and a null both give an empty string,
    // so a caller can't tell them apart.
    std::string scalar(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const auto& v : values) q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        return q.next() ? q.value(0).toString().toStdString() : std::string();
    }

    inline static testsupport::PgTestDatabase* pg = nullptr;
    inline static std::shared_ptr<dbtest::ClusterConfigFactory> configFactory;
    inline static std::shared_ptr<dbcore::DbCoreManager> coreManager;
    inline static std::filesystem::path logDirectory;

    // The steady clock moves with `now` except by the steps setClock makes.
    std::chrono::steady_clock::time_point steadyNow() const {
        // Taking out the steps leaves only the time that really passed. If now gains 10 s and
        // setClock then adds 3600 s, the wall clock is 3610 s past its start, but 3610 - 3600
        // leaves the steady clock at 10 s.
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(now.time_since_epoch() - clockSteps));
    }
    // The wall clock set by `step`, as the date and time settings or a time service would.
    void setClock(std::chrono::system_clock::duration step) {
        // Both values must change by the same amount, or the steady clock would jump as well. A
        // negative step sets the wall clock back.
        now += step;
        clockSteps += step;
    }

    QSqlDatabase db;
    // A fixed start keeps results independent of the machine's clock.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::seconds(1750000000));
    // The braces set it to zero; without them the duration would start uninitialised.
    std::chrono::system_clock::duration clockSteps{};
    std::shared_ptr<dblayer::DbUserManagement> layer;
    std::shared_ptr<SwitchableSetting> setting;
    std::shared_ptr<UsermanagementManager> manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
    // A set, so a password used for several logins is searched for once.
    std::set<std::string> passwords;
};

}  // namespace korvane::usermanagement::test
