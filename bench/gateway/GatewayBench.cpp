// Requests per second through the gateway's REST server against the same work without it, each
// pair in alternated rounds with 8 connections: GET /api/v1/sensors with a token against
// korvane-probelinkd directly; /api/status with a valid token against it without one; POST /api/auth
// against the secret check over gRPC (a stand-in API access service answering at once) and the
// token's signature; and the sensor GET with 50 clients beside it that send their request heads a
// byte at a time, against it alone.

#include "AlternatedRounds.h"
#include "ChildProcess.h"
#include "SlowHttpClients.h"
#include "gateway/GatewayRestServer.h"
#include "gateway/SensorProxyController.h"
#include "InstantApiAccess.h"
#include "korvane_apiaccess_service.grpc.pb.h"
#include "logging/Logger.h"

#include <Poco/Message.h>

#include <Poco/Crypto/RSAKey.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using korvane::testing::ChildProcess;
namespace aa = proto::korvane::ds::apiaccess;

namespace {

constexpr int kConnections = 8;
constexpr auto kRunTime = 1200ms;
constexpr int kRounds = 5;

uint16_t freePort() { return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port(); }

// One keep-alive connection's worth of requests; false when an answer was not the expected one.
using Exchange = std::function<bool(int connection)>;

double perSecond(const Exchange& exchange) {
    std::atomic<long> done{0};
    std::atomic<bool> failed{false};
    const auto end = Clock::now() + kRunTime;
    std::vector<std::thread> clients;
    for (int c = 0; c < kConnections; ++c)
        clients.emplace_back([&, c] {
            while (Clock::now() < end)
                if (exchange(c)) ++done;
                else failed = true;
        });
    for (auto& client : clients) client.join();
    if (failed) std::printf("  (some answers were not the expected ones)\n");
    return static_cast<double>(done) / std::chrono::duration<double>(kRunTime).count();
}

void compare(const char* what, const Exchange& through, const Exchange& direct, const char* baseName) {
    korvane::bench::alternatedRounds(std::string(what) + " against " + baseName, kRounds,
                                     [&] { return perSecond(through); }, [&] { return perSecond(direct); },
                                     korvane::bench::noAim(), "req/s");
}

// A keep-alive HTTP client per connection.
struct HttpClients {
    explicit HttpClients(uint16_t port) {
        for (int c = 0; c < kConnections; ++c) sessions.emplace_back(std::make_unique<Poco::Net::HTTPClientSession>("127.0.0.1", port));
    }
    bool exchange(int c, const std::string& method, const std::string& target, const std::string& token,
                  const std::string& body = {}) {
        try {
            Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
            if (!token.empty()) request.set("Authorization", "Bearer " + token);
            if (method == "POST") request.setContentLength64(static_cast<Poco::Int64>(body.size()));
            sessions[c]->sendRequest(request) << body;
            Poco::Net::HTTPResponse response;
            std::string answer;
            Poco::StreamCopier::copyToString(sessions[c]->receiveResponse(response), answer);
            return response.getStatus() == 200;
        } catch (const Poco::Exception&) {
            sessions[c]->reset();
            return false;
        }
    }
    std::vector<std::unique_ptr<Poco::Net::HTTPClientSession>> sessions;
};


}  // namespace

int main() {
    const std::string dir = std::filesystem::temp_directory_path() / ("gateway_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/log");
    // Logged as korvane-portald logs: information to the main log, everything to the debug log.
    korvane::logging::Logger::instance().initialize("gatewaybench", dir + "/log", false, Poco::Message::PRIO_TRACE,
                                                    Poco::Message::PRIO_INFORMATION, "10 M", "2", dir + "/log", "");
    std::ofstream(dir + "/scenario.json") << R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "A2": {"kind": "cond", "serial": "C1"}}})";
    ChildProcess sim(KORVANE_SIM_PATH, {"--scenario", dir + "/scenario.json", "--control", dir + "/ctl", "--link-dir", dir});
    if (!sim.waitFor("ready", 5s)) return 1;
    const uint16_t managerPort = freePort();
    ChildProcess manager(KORVANE_PROBELINKD_PATH,
                         {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir + "/log"},
                         {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(managerPort)}, {"HOME", dir}});
    if (!manager.waitFor("Server started", 10s)) return 1;
    std::this_thread::sleep_for(3s);  // the sensors are found

    auto apiAccess = std::make_unique<korvane::bench::InstantApiAccessServer>();
    const int grpcPort = apiAccess->port;

    Poco::Crypto::RSAKey key(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE);
    key.save(dir + "/pub.pem", dir + "/priv.pem");
    auto config = korvane::gateway::createProductDefaultConfig();
    const uint16_t gatewayPort = freePort();
    config.rest_listen_address = "127.0.0.1:" + std::to_string(gatewayPort);
    config.upstreams["sensor-manager"].base_url = "http://127.0.0.1:" + std::to_string(managerPort);
    config.jwt.privkey_pem = dir + "/priv.pem";
    config.jwt.pubkey_pem = dir + "/pub.pem";
    const auto jwtService = std::make_shared<korvane::jwt::JwtService>(config.jwt.toOptions());
    korvane::gateway::GatewayRestServer gateway(
        config, jwtService,
        std::make_shared<korvane::gateway::UserManagementClientAdapter>("127.0.0.1:" + std::to_string(grpcPort)));
    gateway.registerController("SensorProxy",
                               korvane::gateway::makeProxyController<korvane::gateway::SensorProxyController,
                                                                     korvane::gateway::ControllerContext>);
    gateway.start();
    const std::string token = jwtService
                                  ->issue("dddddddd-0000-1000-a000-000000000000", {"VEX Sensor Manager API"},
                                          {{korvane::gateway::ACCESS_ID_CLAIM, korvane::bench::BENCH_ACCESS_ID}})
                                  .token;

    HttpClients throughGateway(gatewayPort), toManager(managerPort), statusToken(gatewayPort), statusPublic(gatewayPort);
    compare("GET /api/v1/sensors through the gateway",
            [&](int c) { return throughGateway.exchange(c, "GET", "/api/v1/sensors", token); },
            [&](int c) { return toManager.exchange(c, "GET", "/api/v1/sensors", ""); }, "straight to probelinkd");
    {
        HttpClients beside(gatewayPort), alone(gatewayPort);
        korvane::bench::alternatedRounds(
            "GET /api/v1/sensors, 50 slow heads beside, against without them", kRounds,
            [&] {
                // Opened afresh each round: a slow head is closed after 10 s.
                korvane::testsupport::SlowHttpClients slow(gatewayPort, korvane::testsupport::SlowKind::Head, 50,
                                                           "GET /api/v1/sensors HTTP/1.1\r\nHost: x\r\n");
                return perSecond([&](int c) { return beside.exchange(c, "GET", "/api/v1/sensors", token); });
            },
            [&] { return perSecond([&](int c) { return alone.exchange(c, "GET", "/api/v1/sensors", token); }); },
            korvane::bench::noAim(), "req/s");
    }
    compare("GET /api/status with a token", [&](int c) { return statusToken.exchange(c, "GET", "/api/status", token); },
            [&](int c) { return statusPublic.exchange(c, "GET", "/api/status", ""); }, "without a token");

    HttpClients logins(gatewayPort);
    std::vector<std::unique_ptr<::grpc::korvane::apiaccess::ApiAccessService::Stub>> stubs;
    for (int c = 0; c < kConnections; ++c)
        stubs.push_back(::grpc::korvane::apiaccess::ApiAccessService::NewStub(::grpc::CreateChannel(
            "127.0.0.1:" + std::to_string(grpcPort), ::grpc::InsecureChannelCredentials())));
    compare("POST /api/auth",
            [&](int c) { return logins.exchange(c, "POST", "/api/auth", "", "{\"api_access\":\"bench-secret\"}"); },
            [&](int c) {
                aa::ValidateApiAccessRequest request;
                request.set_secret("bench-secret");
                aa::ValidateApiAccessResponse reply;
                ::grpc::ClientContext context;
                // The token a log-in answers with is signed as well.
                const bool valid = stubs[c]->ValidateApiAccess(&context, request, &reply).ok() && reply.valid();
                jwtService->issue("dddddddd-0000-1000-a000-000000000000", {"VEX Sensor Manager API"});
                return valid;
            },
            "ValidateApiAccess over gRPC + token signature");

    gateway.stop();
    apiAccess.reset();
    manager.signal(SIGKILL);
    sim.signal(SIGTERM);
    sim.waitExit(5s);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
