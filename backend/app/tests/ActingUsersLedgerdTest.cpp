// The acting users of a factory reset, a system import and a pH calibration start through
// korvane-ledgerd as a real process while user management is on: only a user who could log in
// (active, neither blocked nor locked, not locked out, not on a temporary password) and holds
// the permission gets through; the reset of that user alone reaches the master service.
#include "KeystoneCalls.h"
#include "KeystoneSim.h"
#include "LedgerdAlone.h"
#include "LedgerdEnvironment.h"
#include "LedgerdUserSetup.h"
#include "PgTestDatabase.h"
#include "ServiceProcess.h"

#include "constants/UserManagementDefaults.h"
#include "serviceinit/NamedMutex.h"
#include "korvane_datatransfer_service.grpc.pb.h"
#include "korvane_devicereset_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"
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

namespace {

namespace common = proto::korvane::ds::common;
namespace dr = proto::korvane::ds::devicereset;
namespace dt = proto::korvane::ds::datatransfer;
namespace um = proto::korvane::ds::usermanagement;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;

// Gives each test a ledgerd process with a database and home directory of its own, plus a
// simulated master service that records the calls it receives. Database and directory carry the
// process id, so test processes running side by side do not share them. The helpers below return
// the service's own verdict and check separately that the RPC itself went through.
class ActingUsersOverLedgerd : public ::testing::Test {
protected:
    // Runs before the suite's first channel is created, so gRPC finds the value when it starts up.
    // The final 1 replaces a value already set in the environment.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    void SetUp() override {
        std::filesystem::create_directories(home);
        korvane::sim::keystone::KeystoneOptions options;
        // Port 0 lets the system choose a free port; the chosen one is read from target() below.
        // The simulator therefore has to run before ledgerd's environment is complete.
        options.listen = "127.0.0.1:0";
        options.recordPath = (home / "keystone-calls.jsonl").string();
        master = std::make_unique<korvane::sim::keystone::KeystoneSim>(options);
        ASSERT_TRUE(master->start());
        auto env = korvane::testsupport::ledgerdEnvironment(home.string(), databaseName, pg, "0");
        const std::string target = master->target();
        env["KORVANE_KEYSTONED_GRPC_PORT"] = target.substr(target.rfind(':') + 1);
        int port = 0;
        // A port of 0 counts as a failed start. The loop ends at the first other value, or after
        // ten attempts, and the assertion then prints ledgerd's output.
        for (int attempt = 0; attempt < 10 && port == 0; ++attempt) port = startLedgerd(env);
        ASSERT_NE(port, 0) << ledgerd->text();
        channel = ::grpc::CreateChannel("127.0.0.1:" + std::to_string(port), ::grpc::InsecureChannelCredentials());
        users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    }
    int startLedgerd(const std::map<std::string, std::string>& env) {
        return korvane::testing::startLedgerdAlone(ledgerd, KORVANE_LEDGERD_PATH, home.string(), env);
    }
    // The process goes first, so that it no longer uses the simulator, the database or the
    // directory when they are removed. FORCE ends sessions that are still open, which would
    // otherwise make PostgreSQL refuse the drop.
    void TearDown() override {
        ledgerd.reset();
        master.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(databaseName)));
        std::filesystem::remove_all(home);
    }

    // A user of the Admin role stored with the change applied, while user management is off.
    std::string adminWith(const std::string& name, void (*change)(um::User&)) {
        const std::string id = korvane::testsupport::createLedgerdUser(channel, name, korvane::constants::ROLE_ADMIN_ID);
        common::UniqueID uuid;
        uuid.set_uuid(id);
        common::GenericResponse stored;
        ::grpc::ClientContext get;
        // The stored user is read back first because the update sends a whole record: only what
        // change touches should differ from it.
        EXPECT_TRUE(users->GetASpecificUser(&get, uuid, &stored).ok());
        um::User user;
        EXPECT_TRUE(stored.data().UnpackTo(&user));
        change(user);
        ::grpc::ClientContext update;
        common::CreateUpateResponse updated;
        EXPECT_TRUE(users->UpdateUser(&update, user, &updated).ok());
        EXPECT_TRUE(updated.status().successfull()) << name << ": " << updated.ShortDebugString();
        return id;
    }
    // A rejected login is still a successful RPC. The verdict travels in the reply, from which the
    // extended status is taken.
    um::StatusCode login(const std::string& name, const std::string& password) {
        um::UserCredentials credentials;
        credentials.set_username(name);
        credentials.set_password_plantext(password);
        ::grpc::ClientContext context;
        proto::korvane::ds::status::RequestStatus reply;
        EXPECT_TRUE(users->AuthenticateUserAndLoginAuthLogs(&context, credentials, &reply).ok());
        return korvane::usermanagement::extendedStatusOf(reply);
    }

    // True only for a refusal for lack of permission; any other reply, even a failed reset, gives
    // false. That is why the test also looks for the administrator's reset in the simulator's
    // record.
    bool resetRefused(const std::string& user) {
        dr::DeviceResetRequest request;
        request.set_resettype(dr::kFactoryReset);
        request.set_useruuid(user);
        ::grpc::ClientContext context;
        dr::DeviceResetResponse reply;
        EXPECT_TRUE(::grpc::korvane::devicereset::DeviceResetService::NewStub(channel)
                        ->FactoryReset(&context, request, &reply)
                        .ok());
        return reply.statustype() == dr::kNoUserPermission;
    }
    // A system import of a file outside the storage roots: refused by the user, else by the place.
    bool importRefused(const std::string& user) {
        dt::DataImportRequest request;
        request.set_datatype(common::kSystem);
        request.set_datalocation("/nonexistent/korvane-backup.tar");
        request.set_useruuid(user);
        ::grpc::ClientContext context;
        dt::DataTransferResponse reply;
        EXPECT_TRUE(
            ::grpc::korvane::datatransfer::DataTransferService::NewStub(channel)->ImportData(&context, request, &reply).ok());
        // This holds for the administrator too, whose request ends at the path, so only the status
        // type tells the two refusals apart.
        EXPECT_FALSE(reply.status().successfull());
        return reply.statustype() == common::kNoUserPermission;
    }
    // The user-management refusal of a calibration start; kOk when the acting user passed.
    um::StatusCode calibrationRefusal(const std::string& user) {
        proto::korvane::ds::phcal::PhCalibrationInitRequest request;
        request.set_sensorid("1105-NONE");
        request.set_user_id(user);
        request.set_username("Acting user");
        request.set_calibrationpoints(2);
        ::grpc::ClientContext context;
        proto::korvane::ds::phcal::PhCalibrationInitResponse reply;
        EXPECT_TRUE(::grpc::korvane::phcalibration::PhCalibrationService::NewStub(channel)
                        ->InitializePhCalibration(&context, request, &reply)
                        .ok());
        return korvane::usermanagement::extendedStatusOf(reply.status());
    }

    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("acting-users-" + std::to_string(::getpid()));
    std::string databaseName = "t_acting_users_" + std::to_string(::getpid());
    PgServer pg = PgServer::fromEnvironment();
    std::unique_ptr<korvane::sim::keystone::KeystoneSim> master;
    std::unique_ptr<korvane::testsupport::ServiceProcess> ledgerd;
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<::grpc::korvane::usermanagement::UserManagementService::Stub> users;
};

// The users are created and the lockout is provoked before user management is switched on. After
// that the same nine cases go through reset, import and calibration.
TEST_F(ActingUsersOverLedgerd, OnlyAUserWhoCouldLogInAndHoldsThePermissionResetsImportsAndCalibrates) {
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    // The refusal column is the exact status expected from a calibration start; reset and import
    // are only compared as refused or not. The guest is a valid user whose role lacks the
    // permission. The other refused rows have the Admin role or name no stored user, so their
    // refusal cannot be put down to a role without the permission.
    const struct {
        std::string name;
        std::string user;
        um::StatusCode refusal;
    } cases[] = {
        {"administrator", admin, um::kOk},
        {"Guest", korvane::testsupport::createLedgerdUser(channel, "guest", korvane::constants::ROLE_GUEST_ID),
         um::kInvalidPermission},
        {"lock flag", adminWith("locked", [](um::User& u) { u.set_is_locked(true); }), um::kInvalidUser},
        {"temporary password", adminWith("temporary", [](um::User& u) { u.set_has_to_change_password(true); }),
         um::kInvalidUser},
        {"inactive", adminWith("inactive", [](um::User& u) { u.set_is_active(false); }), um::kInvalidUser},
        {"blocked", adminWith("blocked", [](um::User& u) { u.set_is_blocked(true); }), um::kInvalidUser},
        {"locked out", korvane::testsupport::createLedgerdUser(channel, "lockedout", korvane::constants::ROLE_ADMIN_ID),
         um::kInvalidUser},
        {"unknown", QUuid::createUuid().toString().toStdString(), um::kInvalidUser},
        {"empty", "", um::kInvalidUser},
    };
    // Three wrong passwords lock the user out for the pause of the default rules (60 s).
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("lockedout", "Wrong-123"), um::kInvalidCredentials);
    // The lock now answers instead of the credentials check. This is an assertion because the
    // "locked out" row proves nothing without it; the cases below must also finish within the
    // pause, or that user could get through again.
    ASSERT_EQ(login("lockedout", "Secret-1"), um::kUserLocked);
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);

    for (const auto& c : cases) {
        // Both kInvalidUser and kInvalidPermission become true here, since reset and import report
        // them as the same kNoUserPermission.
        const bool refused = c.refusal != um::kOk;
        EXPECT_EQ(resetRefused(c.user), refused) << c.name;
        EXPECT_EQ(importRefused(c.user), refused) << c.name;
        EXPECT_EQ(calibrationRefusal(c.user), c.refusal) << c.name;
    }
    int resets = 0;
    // Reads the file the simulator was told to write in SetUp() and skips the calls that are not
    // resets.
    for (const auto& call : korvane::sim::keystone::test::recordedCalls((home / "keystone-calls.jsonl").string())) {
        if (call.rpc != "ResetDevice") continue;
        ++resets;
        EXPECT_EQ(korvane::sim::keystone::test::recordedRequest<dr::DeviceResetRequest>(call).useruuid(), admin);
    }
    // Nine resets were requested and eight of them refused. A refused one that still reached the
    // master service would raise the count above 1, even if its reply had looked right.
    EXPECT_EQ(resets, 1);
}

}  // namespace
