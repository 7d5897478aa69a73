#include <gtest/gtest.h>

#include "EchoUpstream.h"
#include "KitServer.h"
#include "SecretBook.h"
#include "TestKeys.h"
#include "gateway/GatewayRestServer.h"
#include "gateway/SensorProxyController.h"
#include "restkit/AbandonedExchanges.h"
#include "SlowHttpClients.h"
#include "restkit/JsonHelpers.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <future>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

using namespace korvane;
using namespace korvane::restkit::test;
using gateway::GatewayConfig;
using restkit::HttpMethod;

namespace {

// Each case with the sensor routes served by the workers, and by the event loops as in the product.
class GatewayServer : public ::testing::TestWithParam<bool> {
protected:
    // The product configuration on a free port, with the test's keys and the echo upstream.
    void start(GatewayConfig config = gateway::createProductDefaultConfig(), const std::string& upstreamUrl = {}) {
        port = freePort();
        config.rest_listen_address = "127.0.0.1:" + std::to_string(port);
        config.jwt.privkey_pem = keys.privateKey;
        config.jwt.pubkey_pem = keys.publicKey;
        if (config.upstreams.count("sensor-manager"))
            config.upstreams["sensor-manager"].base_url = upstreamUrl.empty() ? upstream.url() : upstreamUrl;
        const auto service = std::make_shared<jwt::JwtService>(config.jwt.toOptions());
        server = std::make_unique<gateway::GatewayRestServer>(config, service, book);
        registerProxy<gateway::SensorProxyController>("SensorProxy");
        registerProxy<gateway::WirelessSensorProxyController>("WirelessSensorProxy");
        server->start();
    }
    // On the loops as the product has it, or on the workers only.
    template <typename Proxy>
    void registerProxy(const std::string& name) {
        using gateway::ControllerContext;
        if (GetParam())
            server->registerController(name, gateway::makeProxyController<Proxy, ControllerContext>,
                                       gateway::makeLoopProxyController<Proxy, ControllerContext>);
        else
            server->registerController(name, gateway::makeProxyController<Proxy, ControllerContext>);
    }
    Answer send(const std::string& method, const std::string& target, const std::string& body = {},
                const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : headers) request.set(name, value);
        request.setContentLength64(static_cast<Poco::Int64>(body.size()));
        session.sendRequest(request) << body;
        Answer answer;
        std::istream& in = session.receiveResponse(answer.head);
        answer.status = answer.head.getStatus();
        Poco::StreamCopier::copyToString(in, answer.body);
        return answer;
    }
    // The product routes open to any token, each read bound by timeoutMs, the sensor manager
    // answering the live data of P1 after heldFor and those of C2 at once; a log-in's bearer.
    std::string startWithAHeldSensor(int32_t timeoutMs, std::chrono::milliseconds heldFor) {
        GatewayConfig config = gateway::createProductDefaultConfig();
        for (auto& route : config.routes) route.required_roles.clear();
        config.upstreams["sensor-manager"].timeout_ms = timeoutMs;
        upstream.answerJson("/P1/livedata", R"({"MeasureInfo":{}})", heldFor);
        upstream.answerJson("/C2/livedata", R"({"MeasureInfo":{}})");
        start(config);
        return "Bearer " + login("good");
    }
    std::string login(const std::string& secret) {
        const Answer answer = send("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}");
        const auto start = answer.body.find("\"access_token\":\"") + 16;
        return answer.body.substr(start, answer.body.find('"', start) - start);
    }

    jwt::test::KeyPair keys;
    std::shared_ptr<gateway::test::SecretBook> book = std::make_shared<gateway::test::SecretBook>();
    EchoUpstream upstream;
    int port = 0;
    std::unique_ptr<gateway::GatewayRestServer> server;
};

TEST_P(GatewayServer, TheProductRoutesAnswerWithTheirAccessRules) {
    start();
    const Answer status = send("GET", "/api/status");
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.body, "{\"status\":\"ok\"}");
    EXPECT_EQ(status.header("Server"), "trellium-gateway");

    const Answer info = send("GET", "/api/info");
    for (const char* path : {"/api/status", "/api/auth", "/api/session", "/api/logs", "/api/v1/sensors{*}",
                             "/api/v1/wireless-sensors{*}", "/api/v1/environment/airpressure"})
        EXPECT_NE(info.body.find(std::string("\"path\":\"") + path + "\""), std::string::npos) << path;

    EXPECT_EQ(send("POST", "/api/session").header("WWW-Authenticate"), "Bearer realm=\"korvane\"");
    EXPECT_EQ(send("GET", "/api/logs").status, 401);

    const std::string token = login("good");  // roles Measure and Export
    ASSERT_FALSE(token.empty());
    const std::vector<std::pair<std::string, std::string>> bearer = {{"Authorization", "Bearer " + token}};
    EXPECT_EQ(send("POST", "/api/session", "", bearer).status, 200);
    EXPECT_EQ(send("GET", "/api/v1/sensors", "", bearer).status, 403);  // lacks "VEX Sensor Manager API"
    EXPECT_EQ(send("GET", "/api/logs", "", bearer).status, 403);        // lacks "API Log Export"
    EXPECT_TRUE(upstream.seen().empty());
}

TEST_P(GatewayServer, ASensorReadThroughTheGateway) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    start(config);
    const std::string token = login("good");
    const Answer read = send("GET", "/api/v1/sensors/1/data?x=%20", "", {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, "upstream saw /api/v1/sensors/1/data?x=%20");
    ASSERT_EQ(upstream.seen().size(), 1u);
    EXPECT_EQ(upstream.seen()[0].headers.get("X-User-Id", ""), "u-1");
    EXPECT_EQ(upstream.seen()[0].headers.get("X-User-Roles", ""), "Measure,Export");
}

TEST_P(GatewayServer, ARevokedAccessesTokensAreRefusedWithinSeconds) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    start(config);
    const std::vector<std::pair<std::string, std::string>> bearer = {{"Authorization", "Bearer " + login("good")}};
    const std::vector<std::pair<std::string, std::string>> other = {{"Authorization", "Bearer " + login("ownerless")}};
    ASSERT_EQ(send("GET", "/api/v1/sensors", "", bearer).status, 200);
    // A token that names no access is not honoured.
    jwt::JwtOptions options = config.jwt.toOptions();
    options.privateKeyPath = keys.privateKey;
    options.publicKeyPath = keys.publicKey;
    const jwt::JwtService sameKeys(options);
    EXPECT_EQ(send("POST", "/api/session", "", {{"Authorization", "Bearer " + sameKeys.issue("u-1", {}).token}}).status,
              401);

    book->revoke("a-good");
    const auto revokedAt = std::chrono::steady_clock::now();
    while (send("GET", "/api/v1/sensors", "", bearer).status == 200 &&
           std::chrono::steady_clock::now() - revokedAt < std::chrono::seconds(10))
        std::this_thread::yield();
    EXPECT_LT(std::chrono::steady_clock::now() - revokedAt, std::chrono::seconds(5));
    EXPECT_EQ(send("POST", "/api/session", "", bearer).status, 401);
    EXPECT_EQ(send("POST", "/api/session", "", other).status, 200);  // another access's token still counts
    EXPECT_EQ(send("POST", "/api/auth", "{\"api_access\":\"good\"}").status, 401);
}

// The client keeps a token the backend cannot check now: told of a server failure, not of an invalid token.
TEST_P(GatewayServer, ATokenTheBackendCannotCheckIsAServerFailureUntilItCanAgain) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    start(config);
    const std::vector<std::pair<std::string, std::string>> bearer = {{"Authorization", "Bearer " + login("good")}};
    ASSERT_EQ(send("GET", "/api/v1/sensors", "", bearer).status, 200);

    book->fail(true);
    const auto failedAt = std::chrono::steady_clock::now();
    Answer read;
    while ((read = send("GET", "/api/v1/sensors", "", bearer)).status == 200 &&
           std::chrono::steady_clock::now() - failedAt < std::chrono::seconds(10))
        std::this_thread::yield();
    EXPECT_LT(std::chrono::steady_clock::now() - failedAt, std::chrono::seconds(5));
    for (const Answer& answer : {read, send("POST", "/api/session", "", bearer)}) {
        EXPECT_EQ(answer.status, 503);
        EXPECT_EQ(answer.body, "{\"error\":\"temporarily_unavailable\"}");
        EXPECT_EQ(answer.header("Content-Type"), "application/json");
        EXPECT_FALSE(answer.head.has("WWW-Authenticate"));
    }
    EXPECT_EQ(send("GET", "/api/status", "", bearer).status, 200);  // a public route does not ask

    book->fail(false);
    const auto backAt = std::chrono::steady_clock::now();
    while (send("GET", "/api/v1/sensors", "", bearer).status != 200 &&
           std::chrono::steady_clock::now() - backAt < std::chrono::seconds(10))
        std::this_thread::yield();
    EXPECT_LT(std::chrono::steady_clock::now() - backAt, std::chrono::seconds(5));
    EXPECT_EQ(send("POST", "/api/session", "", bearer).status, 200);
}

TEST_P(GatewayServer, RoutesWithUnknownMethodsOrControllersAreLeftOut) {
    const std::vector<std::pair<std::string, std::optional<HttpMethod>>> methods = {
        {"get", HttpMethod::Get},        {"Delete", HttpMethod::Delete}, {"DELETE_", HttpMethod::Delete},
        {"options", HttpMethod::Options}, {"*", HttpMethod::Any},         {"GETS", std::nullopt},
        {"", std::nullopt},              {"TRACE", std::nullopt},
    };
    for (const auto& [text, method] : methods) EXPECT_EQ(gateway::configuredMethod(text), method) << text;

    GatewayConfig config = GatewayConfig::createDefault();
    config.routes[0].method = "GETS";  // the status route
    gateway::RouteConfig ghost = config.routes[1];
    ghost.path = "/api/ghost";
    ghost.controller = "Ghost";
    config.routes.push_back(ghost);
    gateway::RouteConfig any = config.routes[1];
    any.path = "/api/any-status";
    any.controller = "Status";
    any.method = "*";
    any.auth_required = false;
    config.routes.push_back(any);
    start(config);
    EXPECT_EQ(send("GET", "/api/status").status, 404);
    EXPECT_EQ(send("POST", "/api/ghost").status, 404);
    EXPECT_EQ(send("GET", "/api/any-status").status, 200);
    EXPECT_EQ(send("PUT", "/api/any-status").status, 500);  // Any reaches the controller, which has no put
}

TEST_P(GatewayServer, SlowAndIdleClientsDoNotDelayOthers) {
    using korvane::testsupport::SlowKind;
    start();
    const auto normal = [this] { ASSERT_EQ(send("GET", "/api/status").status, 200); };
    const auto alone = testsupport::medianDuration(normal);
    const std::string slowHead = "GET /api/status HTTP/1.1\r\nHost: x\r\n";
    const std::string slowBody = "POST /api/auth HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{";
    const std::string idle = "GET /api/status HTTP/1.1\r\nHost: x\r\n\r\n";
    const testsupport::SlowRow rows[] = {
        {"50 slow heads", {{SlowKind::Head, 50, slowHead}}},
        {"50 slow bodies", {{SlowKind::Body, 50, slowBody}}},
        {"50 idle after a request", {{SlowKind::Idle, 50, idle}}},
        {"50 silent", {{SlowKind::Silent, 50, ""}}},
        {"50 slow heads and 50 idle", {{SlowKind::Head, 50, slowHead}, {SlowKind::Idle, 50, idle}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::unique_ptr<testsupport::SlowHttpClients>> clients;
        for (const auto& set : row.sets)
            clients.push_back(std::make_unique<testsupport::SlowHttpClients>(static_cast<uint16_t>(port), set.kind,
                                                                             set.count, set.request));
        const auto beside = testsupport::medianDuration(normal);
        EXPECT_LT(beside, alone + std::chrono::seconds(1)) << "alone " << alone.count() << " ms";
        for (auto& set : clients) EXPECT_EQ(set->stillOpen(), set->opened()) << "measured while they were open";
    }
}

// A sensor manager that accepts every connection and never answers.
class SilentUpstream {
public:
    SilentUpstream() : listener(Poco::Net::SocketAddress("127.0.0.1", 0)) {
        listener.setReceiveTimeout(Poco::Timespan(0, 50000));
        acceptor = std::thread([this] {
            while (!stopped) {
                try {
                    Poco::Net::StreamSocket accepted = listener.acceptConnection();
                    std::lock_guard<std::mutex> lock(mutex);
                    held.push_back(accepted);
                } catch (const Poco::Exception&) {
                }  // the poll's time-out: look at stopped again
            }
        });
    }
    ~SilentUpstream() {
        stopped = true;
        acceptor.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(listener.address().port()); }

private:
    Poco::Net::ServerSocket listener;
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::vector<Poco::Net::StreamSocket> held;
    std::thread acceptor;
};

// Clients waiting on a silent sensor manager hold its slots only: the status and a log-in answer
// in their usual time, and every live-data read ends with a reason within its time-out.
TEST_P(GatewayServer, ASilentSensorManagerDelaysNoOtherRoute) {
    SilentUpstream silent;
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    config.upstreams["sensor-manager"].timeout_ms = 3000;
    start(config, silent.url());
    const std::string bearer = "Bearer " + login("good");
    const auto timed = [](const std::function<int()>& request) {
        const auto at = std::chrono::steady_clock::now();
        const int status = request();
        return std::make_pair(status, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - at).count());
    };
    const auto usual = timed([&] { return send("GET", "/api/status").status; }).second;

    const gateway::UpstreamSlots::Settings limits;
    const int kReaders = limits.exchanges + 8;  // more than the route's share of the slots
    std::vector<std::future<std::pair<Answer, std::chrono::steady_clock::duration>>> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(std::async(std::launch::async, [&] {
            const auto at = std::chrono::steady_clock::now();
            Answer answer = send("GET", "/api/v1/sensors/P1/livedata", "", {{"Authorization", bearer}});
            return std::make_pair(answer, std::chrono::steady_clock::now() - at);
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all of them sent and waiting
    for (int round = 0; round < 3; ++round) {
        const auto status = timed([&] { return send("GET", "/api/status").status; });
        const auto logIn = timed([&] { return send("POST", "/api/auth", "{\"api_access\":\"good\"}").status; });
        EXPECT_EQ(status.first, 200);
        EXPECT_EQ(logIn.first, 200);
        EXPECT_LT(status.second, usual + 300);
        EXPECT_LT(logIn.second, usual + 300);
    }
    int timedOut = 0;
    for (auto& reader : readers) {
        const auto [answer, took] = reader.get();
        rapidjson::Document body;
        ASSERT_FALSE(body.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        const std::string error = body["error"].GetString();
        if (answer.status == 504) {
            ++timedOut;
            EXPECT_EQ(error, "upstream_timeout");
            EXPECT_GE(took, std::chrono::milliseconds(3000));
        } else {
            EXPECT_EQ(answer.status, 503) << answer.body;
            EXPECT_EQ(error, "upstream_busy");
            EXPECT_EQ(answer.header("Retry-After"), "1");
        }
        EXPECT_TRUE(body.HasMember("detail"));
        EXPECT_LT(took, std::chrono::milliseconds(3000 + 1000));  // the wait for a slot counts in the time-out
    }
    EXPECT_GE(timedOut, limits.exchanges - limits.reserve);
}

// Many readers of one route of a prompt sensor manager are all answered: the route takes the
// free slots while no other route waits for one.
TEST_P(GatewayServer, ABusyHealthyRouteAnswersEveryReader) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    start(config);
    const std::string bearer = "Bearer " + login("good");
    constexpr int kReaders = 128, kReads = 10;
    std::vector<std::future<std::map<int, int>>> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(std::async(std::launch::async, [&] {
            std::map<int, int> statuses;
            for (int i = 0; i < kReads; ++i) ++statuses[send("GET", "/api/v1/sensors", "", {{"Authorization", bearer}}).status];
            return statuses;
        }));
    for (auto& reader : readers) EXPECT_EQ(reader.get(), (std::map<int, int>{{200, kReads}}));
}

// A sensor manager that answers within the time-out, though not at once, answers every reader
// of one sensor: none is turned away for the time its slot took.
TEST_P(GatewayServer, ASensorManagerThatAnswersInTimeAnswersEveryReader) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    config.upstreams["sensor-manager"].timeout_ms = 1500;
    upstream.answerJson("/P1/livedata", R"({"MeasureInfo":{}})", std::chrono::milliseconds(900));
    start(config);
    const std::string bearer = "Bearer " + login("good");
    std::vector<std::future<Answer>> readers;
    for (int r = 0; r < 8; ++r)
        readers.push_back(std::async(std::launch::async, [&] {
            return send("GET", "/api/v1/sensors/P1/livedata", "", {{"Authorization", bearer}});
        }));
    for (auto& reader : readers) {
        const Answer answer = reader.get();
        EXPECT_EQ(answer.status, 200) << answer.body;
    }
}

// A read that waited for a worker of the gateway counts that wait in its time-out: one that
// waited past it is answered at once with its cause and never sent to the sensor manager.
TEST_P(GatewayServer, AReadThatWaitedForAWorkerPastItsTimeOutIsNotSent) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    config.upstreams["sensor-manager"].timeout_ms = 1000;
    start(config);
    const std::string bearer = "Bearer " + login("good");
    book->hold(true);
    const gateway::UpstreamSlots::Settings limits;
    const int kHeldLogIns = 8 + limits.exchanges + limits.waiters + 50;  // more than the gateway's workers
    std::vector<std::future<int>> logIns;
    for (int i = 0; i < kHeldLogIns; ++i)
        logIns.push_back(std::async(std::launch::async, [&] { return send("POST", "/api/auth", "{\"api_access\":\"good\"}").status; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every worker holds a log-in
    auto late = std::async(std::launch::async, [&] {
        // With a body it goes to the workers whatever its route.
        return send("GET", "/api/v1/wireless-sensors", "{}", {{"Authorization", bearer}});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    book->hold(false);
    const Answer answer = late.get();
    EXPECT_EQ(answer.status, 503) << answer.body;
    EXPECT_TRUE(std::regex_match(answer.body, std::regex(".*\"upstream_busy\".*The request waited [0-9]+ ms for a worker "
                                                         "of the gateway, beyond its time-out of 1000 ms, and was not "
                                                         "sent to the sensor manager; try again later\\..*")))
        << answer.body;
    for (auto& logIn : logIns) EXPECT_EQ(logIn.get(), 200);
    EXPECT_TRUE(upstream.seen().empty());
    EXPECT_EQ(send("GET", "/api/v1/sensors/P1/livedata", "", {{"Authorization", bearer}}).status, 200);
}

// Readers of sensors the sensor manager does not answer (one with many readers, three with one
// each) beside healthy readers on kept connections, readers of the list and clients that reset
// right after sending: a silent sensor's given-up reads keep their slots until the sensor manager
// answers them, and once it holds a few its readers are answered 503 at once, naming it; every
// healthy read and the list are answered, each answer naming its own sensor.
TEST_P(GatewayServer, SilentSensorsAndResettingClientsCostNoHealthyRead) {
    GatewayConfig config = gateway::createProductDefaultConfig();
    for (auto& route : config.routes) route.required_roles.clear();
    config.upstreams["sensor-manager"].timeout_ms = 2000;
    const std::vector<std::pair<std::string, int>> silent = {{"P1", 16}, {"P2", 1}, {"P3", 1}, {"P4", 1}};
    for (const auto& [sensor, readers] : silent)
        upstream.answerJson("/" + sensor + "/livedata", R"({"MeasureInfo":{}})", std::chrono::milliseconds(6000));
    start(config);
    const std::string bearer = "Bearer " + login("good");
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0}, healthy{0}, stalled{0};
    std::vector<std::thread> clients;
    const auto keptReader = [&](const std::string& target, const std::string& names) {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        while (!done) {
            Poco::Net::HTTPRequest request("GET", target, Poco::Net::HTTPMessage::HTTP_1_1);
            request.set("Authorization", bearer);
            Poco::Net::HTTPResponse head;
            std::string body;
            try {
                session.sendRequest(request);
                Poco::StreamCopier::copyToString(session.receiveResponse(head), body);
            } catch (const Poco::Exception& e) {
                ADD_FAILURE() << target << ": " << e.displayText();
                ++wrong;
                session.reset();
                continue;
            }
            if (head.getStatus() == 200 && body.find(names) != std::string::npos) ++healthy;
            else ADD_FAILURE() << ++wrong << " " << target << ": " << head.getStatus() << " " << body;
        }
    };
    for (int r = 0; r < 96; ++r) {
        const std::string sensor = "C" + std::to_string(r % 8);
        clients.emplace_back(keptReader, "/api/v1/sensors/" + sensor + "/livedata", sensor + "/livedata");
    }
    for (int r = 0; r < 4; ++r) clients.emplace_back(keptReader, "/api/v1/sensors", "/sensors");
    for (const auto& [sensor, readers] : silent)
        for (int r = 0; r < readers; ++r)
            clients.emplace_back([&, target = "/api/v1/sensors/" + sensor] {
                while (!done) {
                    Answer answer;
                    try {
                        answer = send("GET", target + "/livedata", "", {{"Authorization", bearer}});
                    } catch (const Poco::Exception& e) {
                        ADD_FAILURE() << target << ": " << e.displayText();
                        continue;
                    }
                    if (answer.status == 504) continue;  // given up at its time-out
                    EXPECT_EQ(answer.status, 503) << answer.body;
                    EXPECT_NE(answer.body.find("The sensor manager has not answered 4 requests for " + target +
                                               " given up at their time-out"),
                              std::string::npos)
                        << answer.body;
                    ++stalled;
                }
            });
    for (int r = 0; r < 16; ++r)
        clients.emplace_back([&] {
            const std::string request = "GET /api/v1/sensors/C1/livedata HTTP/1.1\r\nHost: x\r\nAuthorization: " +
                                        bearer + "\r\n\r\n";
            while (!done) {
                try {
                    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
                    socket.sendBytes(request.data(), static_cast<int>(request.size()));
                    socket.setLinger(true, 0);  // closed with a reset
                    socket.close();
                } catch (const Poco::Exception&) {
                }
                // Each resets 50 times a second: at hundreds a second each, under a machine's full
                // load, healthy kept connections are still seen reset (left open).
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(4));
    done = true;
    for (auto& client : clients) client.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(healthy, 1000);
    EXPECT_GT(stalled, 0);
    const gateway::UpstreamSlots::Settings limits;
    EXPECT_LE(upstream.mostAtOnce(), limits.exchanges + 1);
    // Each given-up read's connection closes once its answer has come.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (restkit::abandonedExchanges().kept() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(restkit::abandonedExchanges().kept(), 0u);
}

// Callers that poll a sensor whose every read the sensor manager holds take that sensor's share
// of the slots only: the other sensors' live data and the sensor lists answer at once all along,
// and the held sensor's callers are told why, each within the time-out.
TEST_P(GatewayServer, ASensorHeldByItsCallersHoldsNoOtherSensorNorTheList) {
    const std::string bearer = startWithAHeldSensor(1500, std::chrono::milliseconds(2500));

    struct Held {
        Answer answer;
        std::chrono::steady_clock::duration took;
    };
    const int kHolders = gateway::UpstreamSlots::Settings{}.exchanges + 6;  // more than the sensor's share
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::vector<Held> held;
    std::vector<std::thread> holders;
    for (int h = 0; h < kHolders; ++h)
        holders.emplace_back([&] {
            while (!done) {
                const auto at = std::chrono::steady_clock::now();
                Answer answer = send("GET", "/api/v1/sensors/P1/livedata", "", {{"Authorization", bearer}});
                const auto took = std::chrono::steady_clock::now() - at;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    held.push_back({std::move(answer), took});
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the held sensor's share is taken
    int healthy = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
         std::chrono::steady_clock::now() < until;)
        for (const char* target : {"/api/v1/sensors/C2/livedata", "/api/v1/sensors", "/api/v1/wireless-sensors",
                                   "/api/v1/environment/airpressure"}) {
            SCOPED_TRACE(target);
            const auto at = std::chrono::steady_clock::now();
            const Answer answer = send("GET", target, "", {{"Authorization", bearer}});
            EXPECT_EQ(answer.status, 200) << answer.body;
            EXPECT_LT(std::chrono::steady_clock::now() - at, std::chrono::milliseconds(300));
            ++healthy;
        }
    done = true;
    for (auto& holder : holders) holder.join();
    EXPECT_GT(healthy, 40);

    int timedOut = 0, busy = 0;
    for (const auto& [answer, took] : held) {
        rapidjson::Document body;
        ASSERT_FALSE(body.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        const std::string error = body["error"].GetString();
        const std::string detail = body["detail"].GetString();
        EXPECT_LT(took, std::chrono::milliseconds(1500 + 500));  // the wait for a slot counts in the time-out
        if (answer.status == 504) {
            ++timedOut;
            EXPECT_EQ(error, "upstream_timeout");
            EXPECT_GE(took, std::chrono::milliseconds(1500));
        } else {
            ++busy;
            EXPECT_EQ(answer.status, 503) << answer.body;
            EXPECT_EQ(error, "upstream_busy");
            // As many as were under way for it when the wait ended, or its reads given up.
            EXPECT_TRUE(std::regex_match(detail, std::regex("No exchange with the sensor manager came free for "
                                                            "/api/v1/sensors/P1 within 1500 ms: it had [0-9]+ "
                                                            "requests for /api/v1/sensors/P1 under way; try "
                                                            "again later\\.|The sensor manager has not answered "
                                                            "4 requests for /api/v1/sensors/P1 given up at their "
                                                            "time-out; none more goes to it until it answers one; "
                                                            "try again later\\.")))
                << detail;
        }
    }
    EXPECT_GE(timedOut, 4);
    EXPECT_GT(busy, 0);
}

TEST_P(GatewayServer, MalformedTargetsLengthsAndLongPathsAreRefused) {
    start();
    const uint16_t at = static_cast<uint16_t>(port);
    for (const std::string request :
         {"GET /api/v1/sensors%zz HTTP/1.1\r\nConnection: close\r\n\r\n",

          "POST /api/auth HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n{}",
          "POST /api/auth HTTP/1.1\r\nContent-Length: 10, 2\r\n\r\n{}",
          // Framed both ways: refused and closed, the request in its body never served.
          "POST /api/auth HTTP/1.1\r\nContent-Length: 45\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
          "GET /api/status HTTP/1.1\r\nHost: x\r\n\r\n",
          // A bare CR, and a name another parser would trim to one the gateway sets itself.
          "GET /api/status HTTP/1.1\r\nX-Note: a\rb\r\n\r\n",
          "GET /api/v1/sensors HTTP/1.1\r\nX-User-Roles : admin\r\n\r\n"}) {
        const std::string answer = testsupport::rawHttp(at, request);
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 400 Bad Request") << request;
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), restkit::errorBody("bad_request")) << request;
        EXPECT_NE(answer.find("Connection: Close"), std::string::npos) << answer;
        EXPECT_NE(answer.find("Server: trellium-gateway"), std::string::npos);
    }
    const auto startedAt = std::chrono::steady_clock::now();
    // Within the parser's limit the path reaches the sensor route, which wants a token.
    EXPECT_EQ(send("GET", "/api/v1/sensors/" + std::string(16 * 1024 - 17, 'a')).status, 401);
    const std::string tooLarge = "HTTP/1.1 431 Request Header Fields Too Large";
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"GET /api/v1/sensors/" + std::string(16 * 1024, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /api/v1/sensors/" + std::string(1024 * 1024, 'a') + " HTTP/1.1\r\n\r\n", tooLarge},
        {"GET /api/status HTTP/1.1\r\nAuthorization: Bearer " + std::string(100 * 1024, 'a') + "\r\n\r\n", tooLarge},
        {"GET /api/status HTTP/1.1\r\nAuthorization: Bearer " + std::string(20 * 1024, 'a') + "\r\n\r\n", tooLarge},
        {"GET /api/status HTTP/1.1\r\n" + std::string(300, 'X') + std::string(": x\r\n") + "\r\n", tooLarge},
    };
    for (const auto& [request, status] : refused) {
        SCOPED_TRACE(request.substr(0, 40) + "... of " + std::to_string(request.size()));
        const std::string answer = testsupport::rawHttp(at, request);
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), status);
        EXPECT_NE(answer.find("\r\n\r\n{\"error\":"), std::string::npos) << answer.substr(0, 300);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - startedAt, std::chrono::seconds(5));
    EXPECT_EQ(send("GET", "/api/status").status, 200);
    EXPECT_TRUE(upstream.seen().empty());
}

// A read sent behind a slow one on its connection counts its time-out from its turn: the slow
// one given up at its time-out, the next is answered, not refused as if it had waited for a worker.
TEST_P(GatewayServer, APipelinedReadCountsItsTimeFromItsTurn) {
    const std::string bearer = startWithAHeldSensor(1000, std::chrono::milliseconds(1500));
    const std::string head = " HTTP/1.1\r\nHost: x\r\nAuthorization: " + bearer + "\r\n";
    const std::string answer = testsupport::rawHttp(
        static_cast<uint16_t>(port), "GET /api/v1/sensors/P1/livedata" + head + "\r\n" + "GET /api/v1/sensors/C2/livedata" +
                                         head + "Connection: close\r\n\r\n");
    std::vector<std::string> statuses;
    for (std::size_t at = answer.find("HTTP/1.1 "); at != std::string::npos; at = answer.find("HTTP/1.1 ", at + 1))
        statuses.push_back(answer.substr(at, 12));
    EXPECT_EQ(statuses, (std::vector<std::string>{"HTTP/1.1 504", "HTTP/1.1 200"})) << answer;
}

// A sensor's id with an encoded "/" is no sensor, not the one before it.
TEST_P(GatewayServer, AnIdWithAnEncodedSlashIsNoSensor) {
    const std::string bearer = startWithAHeldSensor(1000, std::chrono::milliseconds(0));
    for (const char* target : {"/api/v1/sensors/C2%2Fx/livedata", "/api/v1/sensors/C2%2f", "/api/v1/wireless-sensors/W%2F1"}) {
        const Answer answer = send("GET", target, "", {{"Authorization", bearer}});
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_EQ(answer.body, restkit::errorBody("not_found"));
    }
    EXPECT_TRUE(upstream.seen().empty());
    EXPECT_EQ(send("GET", "/api/v1/sensors/C2/livedata", "", {{"Authorization", bearer}}).status, 200);
}

INSTANTIATE_TEST_SUITE_P(SensorRoutes, GatewayServer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnLoops" : "OnWorkers"; });

}  // namespace
