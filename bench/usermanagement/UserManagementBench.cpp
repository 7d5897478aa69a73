// Log-in over loopback (AuthenticateUserAndLoginAuthLogs) against its two unavoidable parts
// measured alone: one PBKDF2 of the stored count and one bare unary call (GetPermissionHierarchy,
// answered from memory). Then eight users logging in at once against one log-in alone, and against
// eight bare PBKDF2 at once. All in alternated rounds.
#include "AlternatedRounds.h"
#include "BenchDatabase.h"

#include "constants/UserManagementDefaults.h"
#include "dblayer/DbUserManagement.h"
#include "dbschema/PermissionMigration.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "usermanagement/PasswordHash.h"
#include "utils/RandomText.h"
#include "usermanagement/UserManagementConfig.h"
#include "usermanagement/UsermanagementServiceImpl.h"

#include <Poco/File.h>
#include <Poco/Message.h>

#include <QCoreApplication>
#include <QUuid>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;
using Stub = grpc::korvane::usermanagement::UserManagementService::Stub;
// A real gRPC host runs in this process on a bench database, seeded with eight users who share one
// password. Log-ins reach it through stubs with connections of their own, while the bare hash runs
// directly in the calling thread. Everything is built in order from database to stubs inside one
// block and taken down before the logger is shut down and its directory deleted. The timed jobs
// all come from two lambdas, one log-in and one hash, run singly or by atOnce on a thread per
// user.
constexpr int USERS = 8;
// Used for seeding, for log-in and for the bare hash, so the compared PBKDF2 runs work on the same
// text.
const std::string PASSWORD = "Bench-Secret-1";

// Answers with a fixed false, so the manager can be built without a stored setting behind it.
struct SettingOff : korvane::usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

std::unique_ptr<Stub> newStub(const std::string& address) {
    ::grpc::ChannelArguments arguments;
    // Channels with equal target and arguments normally share connections from a global pool. A
    // pool per channel gives each stub its own connection, so eight log-ins at once don't queue on
    // a single one.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    return grpc::korvane::usermanagement::UserManagementService::NewStub(
        ::grpc::CreateCustomChannel(address, ::grpc::InsecureChannelCredentials(), arguments));
}

// A log-in has to succeed twice, as a call and in the reply's own status. It throws otherwise, so
// that a refused log-in, which may return sooner, can't be timed as a fast one.
void login(Stub& stub, const std::string& name) {
    um::UserCredentials credentials;
    credentials.set_username(name);
    credentials.set_password_plantext(PASSWORD);
    proto::korvane::ds::status::RequestStatus reply;
    ::grpc::ClientContext context;
    if (!stub.AuthenticateUserAndLoginAuthLogs(&context, credentials, &reply).ok() || !reply.successfull()) {
        throw std::runtime_error("log-in failed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/korvane-um-bench-XXXXXX";
    const std::string logs = mkdtemp(pattern);
    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("umbench", logs, false, Poco::Message::PRIO_TRACE, Poco::Message::PRIO_WARNING, "10 M", "2",
                      logs, "");
    {
        // The block makes the database and all that uses it end before the logger is shut down
        // below.
        BenchDatabase database("usermanagement_bench");
        korvane::tessaro::dblayer::insertUserManagementDefaults(
            korvane::tessaro::dblayer::userDbOnUpdateConnection(database.connection()));
        // Qt knows connections by name, so the layer gets a clone named \"layer\" beside the
        // bench's own connection. A clone copies the settings but is not open, hence the open()
        // that follows.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "layer"));
        if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
        auto layer = std::make_shared<korvane::dblayer::DbUserManagement>(std::move(connection));
        auto manager = std::make_shared<korvane::usermanagement::UsermanagementManager>(
            layer, std::make_shared<korvane::tessaro::projectconfig::UserManagementConfig>(),
            std::make_shared<SettingOff>());
        // Creates user0 to user7, the names eightLogins uses later. They are made directly at the
        // manager, before any server is running, and one failure ends the bench since a later
        // log-in would depend on that user.
        for (int u = 0; u < USERS; ++u) {
            um::User user;
            user.mutable_header()->set_name("user" + std::to_string(u));
            user.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
            user.set_password_plantext(PASSWORD);
            common::CreateUpateResponse reply;
            manager->CreateUser(user, &reply);
            if (!reply.status().successfull()) throw std::runtime_error("seeding failed");
        }
        auto host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Bench"});
        host->addService(std::make_shared<korvane::gRPC::UsermanagementServiceImpl>(manager, true));
        // The service is added before the host starts, and the address is asked for only
        // afterwards, when the stubs are made.
        if (!host->initialize()) throw std::runtime_error("host did not start");
        std::vector<std::unique_ptr<Stub>> stubs;
        for (int u = 0; u < USERS; ++u) stubs.push_back(newStub(host->address()));

        login(*stubs[0], "user0");  // warm the channel and the statements
        // Made once outside the lambda, so the hash figure contains the key derivation and not the
        // drawing of a salt.
        const std::string salt = korvane::utils::generateSalt();
        const auto hash = [&] {
            korvane::usermanagement::pbkdf2Hash(PASSWORD, salt, korvane::usermanagement::PASSWORD_HASH_ITERATIONS);
        };
        const auto oneLogin = [&] { login(*stubs[0], "user0"); };
        // Hash and call run one after the other, so the time is their sum: the least a log-in must
        // cost when it does both in turn.
        const auto hashAndCall = [&] {
            hash();
            common::GenericResponse reply;
            ::grpc::ClientContext context;
            stubs[0]->GetPermissionHierarchy(&context, google::protobuf::Empty(), &reply);
        };
        // n jobs on threads of their own, until all are done.
        const auto atOnce = [](const std::function<void(int)>& job) {
            // Returns when the slowest job is done. Starting and joining the threads is part of
            // the time, equally for the log-ins and the bare hashes of the last comparison. Each
            // thread receives its own index.
            std::vector<std::thread> threads;
            for (int u = 0; u < USERS; ++u) threads.emplace_back(job, u);
            for (auto& t : threads) t.join();
        };
        // Thread u uses stub u and user u, so the simultaneous log-ins share neither a connection
        // nor an account.
        const auto eightLogins = [&] { atOnce([&](int u) { login(*stubs[u], "user" + std::to_string(u)); }); };
        using korvane::bench::alternatedRounds;
        using korvane::bench::medianOfCallsUs;
        alternatedRounds("log-in over loopback against a bare PBKDF2 (210000 iterations) + a bare unary call", 10,
                         medianOfCallsUs(4, oneLogin), medianOfCallsUs(4, hashAndCall),
                         korvane::bench::ratioAtMost(1.3), "us");
        // If one log-in takes 100 ms, the eight together may take 250 ms; strictly one after
        // another they would need about 800 ms, so the aim can be met only if log-ins overlap.
        alternatedRounds("eight users logging in at once against one log-in", 10, medianOfCallsUs(2, eightLogins),
                         medianOfCallsUs(2, oneLogin), korvane::bench::ratioAtMost(2.5), "us");
        alternatedRounds("eight users logging in at once against eight bare PBKDF2 at once", 5, eightLogins,
                         [&] { atOnce([&](int) { hash(); }); }, korvane::bench::noAim());
        // The figures for eight at once depend on how many hashes the machine can run side by
        // side, so the number is printed with them. The library gives 0 when it can't tell.
        std::printf("%u hardware threads\n", std::thread::hardware_concurrency());
        // The host stops serving before the manager and the layer are let go. Qt expects a
        // connection to be out of use when it is removed by name, so removeDatabase comes last.
        host->uninitialize();
        manager.reset();
        layer.reset();
        QSqlDatabase::removeDatabase("layer");
    }
    // The logger writes into this directory, so it is shut down before the directory is deleted.
    logger.shutdown();
    Poco::File(logs).remove(true);
    return 0;
}
