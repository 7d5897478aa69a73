// Log-in through the gateway with a right secret while 1, 10 and 100 API accesses are stored,
// against what a log-in cannot leave out, made directly with as many stored: one ValidateApiAccess
// call of the backend and the token's RS256 signature. In alternated rounds. A secret is found by
// its digest, so the log-in should not grow with the number stored.
#include "AlternatedRounds.h"
#include "BenchDatabase.h"

#include "SysgovSim.h"
#include "apiaccess/ApiAccessServiceImpl.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbApiAccessManagement.h"
#include "dbschema/SchemaUpdater_0_0_15.h"
#include "dbutils/PostgresDbProvider.h"
#include "gateway/GatewayRestServer.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "logging/Logger.h"

#include <Poco/Crypto/RSAKey.h>
#include <Poco/Message.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <QCoreApplication>

#include <grpcpp/create_channel.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace aa = proto::korvane::ds::apiaccess;
// One UUID plays several parts: the manager is built with it, the stored accesses belong to it, it
// is the acting user that creates them, and the directly issued tokens name it.
const std::string DEFAULT_USER = "dddddddd-0000-1000-a000-000000000000";
// Eight rounds a side, each the median of 20 calls.
constexpr int ROUNDS = 8;
constexpr int CALLS = 20;

// User management off, as on an instrument that has not switched it on.
class SettingsOff final : public ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
    ::grpc::Status GetUserManagementSettings(::grpc::ServerContext*, const google::protobuf::Empty*,
                                             proto::korvane::ds::appsettings::UserManagementSettingsResponse* reply) override {
        // The reply reports success along with the setting, so it reads as a good answer saying
        // "off" and not as a failed request.
        reply->mutable_status()->set_successfull(true);
        reply->mutable_usermanagementsettings()->set_enabled(false);
        return ::grpc::Status::OK;
    }
};

// Binding port 0 lets the system pick a free port. The temporary socket is closed when the
// statement ends, which leaves the number for the gateway, whose configuration wants a fixed
// address before it starts.
uint16_t freePort() { return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port(); }

}  // namespace

int main(int argc, char** argv) {
    // Qt needs an application object before it loads its SQL driver plugins.
    QCoreApplication application(argc, argv);
    // The process id keeps the logs and key files of two runs at the same time apart.
    const std::string dir = std::filesystem::temp_directory_path() / ("apiaccess_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    korvane::logging::Logger::instance().initialize("apiaccessbench", dir, false, Poco::Message::PRIO_TRACE,
                                                    Poco::Message::PRIO_WARNING, "10 M", "2", dir, "");
    {
        // Declared first in this block, the database object is destroyed last, after the layer and
        // hosts that hold connections to it. The block itself ends before the directory is
        // removed.
        BenchDatabase database("apiaccess_bench");
        auto core = std::make_shared<korvane::dbcore::DbCoreManager>(
            database.configFactory(), std::make_shared<korvane::dbutils::PostgresDbProviderFactory>(database.configFactory()));
        // The tables must exist before the layer below works on them. Nothing in main catches the
        // exceptions thrown from here on, so a failed step ends the run instead of giving a wrong
        // figure.
        if (!korvane::tessaro::dblayer::SchemaUpdater_0_0_15(core).update(database.connection()))
            throw std::runtime_error("the API access tables were not made");

        korvane::sim::sysgov::SysgovOptions options;
        // Port 0 again: the port really taken is known after start(), and the manager's client
        // gets it through target().
        options.listen = "127.0.0.1:0";
        korvane::sim::sysgov::SysgovSim sysgov(options);
        if (!sysgov.start()) throw std::runtime_error("the system service stand-in did not start");
        auto settingsHost = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Settings"});
        settingsHost->addService(std::make_shared<SettingsOff>());
        if (!settingsHost->initialize()) throw std::runtime_error("the settings stand-in did not start");

        // cloneDatabase copies the connection settings under a new name but does not open
        // anything, hence the separate open(). The layer then takes ownership of the clone.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "apiaccess"));
        if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
        auto manager = std::make_shared<korvane::apiaccess::ApiAccessManager>(
            std::make_shared<korvane::dblayer::DbApiAccessManagement>(std::move(connection)),
            std::make_shared<korvane::clients::ApplicationSettingsServiceClient>(settingsHost->address()),
            std::make_shared<korvane::clients::SystemServiceClient>(sysgov.target()), DEFAULT_USER);
        // The service is added before the host is initialized, and the address is read afterwards,
        // when the host is listening. The stub and the gateway both talk to this one host.
        auto apiHost = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Bench"});
        apiHost->addService(std::make_shared<ApiAccessServiceImpl>(manager, true));
        if (!apiHost->initialize()) throw std::runtime_error("the API access service did not start");
        auto stub = grpc::korvane::apiaccess::ApiAccessService::NewStub(
            ::grpc::CreateChannel(apiHost->address(), ::grpc::InsecureChannelCredentials()));

        // A fresh key pair for this run, written without a passphrase. The public file comes first
        // in Poco's save(), and both files must be there before the JWT service is built from the
        // configuration that names them.
        Poco::Crypto::RSAKey key(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE);
        key.save(dir + "/pub.pem", dir + "/priv.pem");
        auto config = korvane::gateway::createProductDefaultConfig();
        const uint16_t gatewayPort = freePort();
        config.rest_listen_address = "127.0.0.1:" + std::to_string(gatewayPort);
        config.jwt.privkey_pem = dir + "/priv.pem";
        config.jwt.pubkey_pem = dir + "/pub.pem";
        // The gateway and the direct side share this object, so both sign with the same key and
        // options and the difference between them is not a matter of key size.
        const auto jwtService = std::make_shared<korvane::jwt::JwtService>(config.jwt.toOptions());
        korvane::gateway::GatewayRestServer gateway(
            config, jwtService,
            std::make_shared<korvane::gateway::UserManagementClientAdapter>(apiHost->address()));
        gateway.start();

        int stored = 0;
        std::string secret;
        // The count is a total, not an addition: with 10 stored, storeUpTo(100) creates 90 more,
        // and a count already reached does nothing. Accesses are created directly on the manager,
        // without a gRPC call.
        const auto storeUpTo = [&](int count) {
            for (; stored < count; ++stored) {
                aa::CreateApiAccessRequest request;
                request.set_user_uuid(DEFAULT_USER);
                request.set_acting_user_uuid(DEFAULT_USER);
                request.set_name("bench " + std::to_string(stored));
                request.add_permissions("VEX Sensor Manager API");
                aa::CreateApiAccessResponse reply;
                manager->CreateApiAccess(request, &reply);
                if (!reply.status().successfull()) throw std::runtime_error("an access was not stored");
                // The plain secret is taken from the reply because both sides must send it in that
                // form.
                secret = reply.raw_secret();  // the newest: the last in the old search's order
            }
        };
        // A call can succeed as a call and still refuse the secret, so both the status and valid()
        // are checked. The client context is made inside because gRPC allows one context for one
        // call.
        const auto validate = [&] {
            aa::ValidateApiAccessRequest request;
            request.set_secret(secret);
            aa::ValidateApiAccessResponse reply;
            ::grpc::ClientContext context;
            if (!stub->ValidateApiAccess(&context, request, &reply).ok() || !reply.valid())
                throw std::runtime_error("the secret was refused");
        };
        Poco::Net::HTTPClientSession session("127.0.0.1", gatewayPort);
        const auto login = [&] {
            const std::string body = "{\"api_access\":\"" + secret + "\"}";
            Poco::Net::HTTPRequest request("POST", "/api/auth", Poco::Net::HTTPMessage::HTTP_1_1);
            request.setContentType("application/json");
            // The length has to be set before sendRequest writes the headers.
            request.setContentLength64(static_cast<Poco::Int64>(body.size()));
            session.sendRequest(request) << body;
            Poco::Net::HTTPResponse response;
            std::string answer;
            // The body is read to its end on each call, so the time covers the whole answer and
            // nothing is left over for the next request on this session. It also gives the text
            // for the error.
            Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
            if (response.getStatus() != 200) throw std::runtime_error("the log-in was refused: " + answer);
        };

        // An access must be stored first, since the secret is empty until then.
        storeUpTo(1);
        validate();
        login();  // warm channels and statements
        // What a log-in adds to the check and cannot leave out: the token's RS256 signature.
        const auto validateAndSign = [&] {
            validate();
            // The token is thrown away; the cost of signing it is what counts.
            jwtService->issue(DEFAULT_USER, {"VEX Sensor Manager API"});
        };
        // The counts must rise, since accesses are added and not removed. Both lambdas hold the
        // secret by reference and so use the newest one after each step.
        for (int count : {1, 10, 100}) {
            storeUpTo(count);
            // One untimed log-in after the inserts, so that the first timed call is not the first
            // one to meet the larger table.
            login();
            korvane::bench::alternatedRounds(
                "POST /api/auth, " + std::to_string(count) + " stored, against ValidateApiAccess + token signature",
                ROUNDS, korvane::bench::medianOfCallsUs(CALLS, login),
                korvane::bench::medianOfCallsUs(CALLS, validateAndSign), korvane::bench::noAim(), "us");
        }
        // The gateway stops first, while the backend it calls is still up.
        gateway.stop();
        apiHost->uninitialize();
        settingsHost->uninitialize();
    }
    // With an error code remove_all does not throw, so a leftover file cannot fail a finished
    // benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
