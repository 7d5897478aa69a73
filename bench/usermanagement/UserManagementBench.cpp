// Log-in over loopback (AuthenticateUserAndLoginAuthLogs) against its two unavoidable parts
// measured alone in the same run: one PBKDF2 of the stored count and one bare unary call
// (GetPermissionHierarchy, answered from memory). Then eight users logging in at once
// against one log-in alone. Median and 99th percentile of each.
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
constexpr int USERS = 8;
constexpr int ROUNDS = 40;
const std::string PASSWORD = "Bench-Secret-1";

struct Figures {
    double median;
    double p99;
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))]};
}

Figures timed(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto before = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    return figuresOf(ms);
}

struct SettingOff : korvane::usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

std::unique_ptr<Stub> newStub(const std::string& address) {
    ::grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    return grpc::korvane::usermanagement::UserManagementService::NewStub(
        ::grpc::CreateCustomChannel(address, ::grpc::InsecureChannelCredentials(), arguments));
}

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

void print(const char* what, const Figures& f) {
    std::printf("%-56s median %8.2f ms   p99 %8.2f ms\n", what, f.median, f.p99);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    char pattern[] = "/tmp/korvane-um-bench-XXXXXX";
    const std::string logs = mkdtemp(pattern);
    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("umbench", logs, false, Poco::Message::PRIO_TRACE, Poco::Message::PRIO_WARNING, "10 M", "2",
                      logs, "");
    {
        BenchDatabase database("usermanagement_bench");
        korvane::tessaro::dblayer::insertUserManagementDefaults(
            korvane::tessaro::dblayer::userDbOnUpdateConnection(database.connection()));
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "layer"));
        if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
        auto layer = std::make_shared<korvane::dblayer::DbUserManagement>(std::move(connection));
        auto manager = std::make_shared<korvane::usermanagement::UsermanagementManager>(
            layer, std::make_shared<korvane::tessaro::projectconfig::UserManagementConfig>(),
            std::make_shared<SettingOff>());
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
        if (!host->initialize()) throw std::runtime_error("host did not start");
        std::vector<std::unique_ptr<Stub>> stubs;
        for (int u = 0; u < USERS; ++u) stubs.push_back(newStub(host->address()));

        login(*stubs[0], "user0");  // warm the channel and the statements
        // Interleaved round by round, so that the three see the same load of the machine.
        const std::string salt = korvane::utils::generateSalt();
        std::vector<double> logins, hashes, calls;
        for (int i = 0; i < ROUNDS; ++i) {
            logins.push_back(timed(1, [&] { login(*stubs[0], "user0"); }).median);
            hashes.push_back(timed(1, [&] {
                korvane::usermanagement::pbkdf2Hash(PASSWORD, salt, korvane::usermanagement::PASSWORD_HASH_ITERATIONS);
            }).median);
            calls.push_back(timed(1, [&] {
                common::GenericResponse reply;
                ::grpc::ClientContext context;
                stubs[0]->GetPermissionHierarchy(&context, google::protobuf::Empty(), &reply);
            }).median);
        }
        const Figures one = figuresOf(logins);
        const Figures hash = figuresOf(hashes);
        const Figures call = figuresOf(calls);
        print("log-in over loopback", one);
        print("bare PBKDF2-HMAC-SHA-512, 210000 iterations", hash);
        print("bare unary call over loopback", call);
        std::printf("log-in / (PBKDF2 + unary call): median %.2f, p99 %.2f (aim <= 1.3)\n",
                    one.median / (hash.median + call.median), one.p99 / (hash.p99 + call.p99));

        const Figures eight = timed(ROUNDS / 2, [&] {
            std::vector<std::thread> threads;
            for (int u = 0; u < USERS; ++u) {
                threads.emplace_back([&, u] { login(*stubs[u], "user" + std::to_string(u)); });
            }
            for (auto& t : threads) t.join();
        });
        const Figures eightHashes = timed(ROUNDS / 2, [&] {
            std::vector<std::thread> threads;
            for (int u = 0; u < USERS; ++u) {
                threads.emplace_back([&] {
                    korvane::usermanagement::pbkdf2Hash(PASSWORD, salt, korvane::usermanagement::PASSWORD_HASH_ITERATIONS);
                });
            }
            for (auto& t : threads) t.join();
        });
        print("eight users logging in at once (all done)", eight);
        print("eight bare PBKDF2 at once (the machine's own ceiling)", eightHashes);
        std::printf("eight at once / one log-in: median %.2f (aim <= 2.5), %u hardware threads\n",
                    eight.median / one.median, std::thread::hardware_concurrency());
        host->uninitialize();
        manager.reset();
        layer.reset();
        QSqlDatabase::removeDatabase("layer");
    }
    logger.shutdown();
    Poco::File(logs).remove(true);
    return 0;
}
