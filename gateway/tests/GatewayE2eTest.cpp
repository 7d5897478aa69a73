// The whole path of an outside client: korvane-portald in front of korvane-ledgerd and the sensor
// manager on the simulator. An API secret buys a token, the token reads a sensor, a revoked
// secret buys nothing and its token stops reading, wrong secrets do not hold up other
// clients, and neither secret nor token is written to any log.
#include "LedgerdEnvironment.h"
#include "PgTestDatabase.h"
#include "PrivatePgCluster.h"
#include "SysgovSim.h"
#include "SimulatedStack.h"
#include "TestKeys.h"
#include "gateway/GatewayConfig.h"

#include "korvane_apiaccess_service.grpc.pb.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>

#include <grpcpp/create_channel.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>

using namespace std::chrono_literals;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;
namespace aa = proto::korvane::ds::apiaccess;

namespace {

// Owns the secrets and also acts in creating and revoking them; the session answer must name it as
// "sub".
const std::string DEFAULT_USER = "dddddddd-0000-1000-a000-000000000000";

struct Reply {
    int status = 0;
    std::string body;
};

// Runs the real processes against the simulated stack. A test calls startStack, then startLedgerd,
// then startPortald: the gateway's configuration needs the stack's URL, and its environment needs
// the port of the sysgov simulator that startLedgerd creates. A test with its own PostgreSQL sets
// pg before startLedgerd, which hands it on.
class GatewayE2e : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }
    void TearDown() override {
        // Either pointer is still null when a test failed before starting that process. Both
        // processes go before the database they work on is dropped.
        for (auto* process : {&portald, &ledgerd})
            if (*process) (*process)->signal(SIGKILL);
        portald.reset();
        ledgerd.reset();
        sysgov.reset();
        // IF EXISTS covers a test that failed before the database was made, and FORCE ends
        // sessions still open on it. With a private cluster, pg points there, and the cluster
        // still exists at this point.
        PgTestDatabase::runOnMaintenance(pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                                                 .arg(QString::fromStdString(databaseName)));
        SimulatedStack::TearDown();
    }

    // A failed ASSERT returns from this function but does not end the test, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    void startLedgerd() {
        korvane::sim::sysgov::SysgovOptions options;
        // Port 0 lets the system choose; both processes later learn the result from
        // sysgov->port().
        options.listen = "127.0.0.1:0";
        sysgov = std::make_unique<korvane::sim::sysgov::SysgovSim>(options);
        ASSERT_TRUE(sysgov->start());  // the cipher of the stored secrets
        std::filesystem::create_directories(home);
        ASSERT_NO_FATAL_FAILURE(runLedgerd());
        // The stub stays usable when korvane-ledgerd is started again, because grpcPort is fixed
        // for the life of the fixture.
        api = ::grpc::korvane::apiaccess::ApiAccessService::NewStub(
            ::grpc::CreateChannel("localhost:" + std::to_string(grpcPort), ::grpc::InsecureChannelCredentials()));
    }
    // korvane-ledgerd itself, beside the cipher's service started before.
    void runLedgerd() {
        // Home, database name and port are the same on a second call, so a restarted
        // korvane-ledgerd finds the secrets stored earlier and the gateway finds it at the old
        // address.
        auto env = korvane::testsupport::ledgerdEnvironment(home, databaseName, pg, std::to_string(grpcPort));
        env["KORVANE_SYSGOVD_GRPC_PORT"] = std::to_string(sysgov->port());
        ledgerd = std::make_unique<korvane::testing::ChildProcess>(KORVANE_LEDGERD_PATH, std::vector<std::string>{}, env);
        // Waits for the listening line, since the steps that follow call the service without
        // retrying.
        ASSERT_TRUE(ledgerd->waitFor("is listening on: localhost:", 60s)) << ledgerd->output();
    }
    // The product configuration with the test's sensor manager, listen port and credentials.
    void startPortald() {
        // The configuration travels as a file, so this also runs the writer and the program's own
        // reader. Required roles stay as the product sets them.
        korvane::gateway::GatewayConfig config = korvane::gateway::createProductDefaultConfig();
        config.rest_listen_address = "127.0.0.1:" + std::to_string(gatewayPort);
        config.upstreams["sensor-manager"].base_url = baseUrl();
        const std::string file = dir + "/gateway.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the gateway starts.
        std::ofstream(file) << korvane::util::json::JsonUtil::toJsonString(config);
        const std::string credentials = dir + "/credentials";
        std::filesystem::create_directories(credentials);
        // The configuration's built-in private key value is the name jwt_priv, not key text; the
        // file of that name lies in the directory passed as CREDENTIALS_DIRECTORY.
        Poco::File(keys.privateKey).copyTo(credentials + "/jwt_priv");
        Poco::File(keys.publicKey).copyTo(credentials + "/jwt_pub");
        portald = std::make_unique<korvane::testing::ChildProcess>(
            KORVANE_PORTALD_PATH, std::vector<std::string>{"--config=" + file},
            std::map<std::string, std::string>{{"HOME", home},
                                               {"CREDENTIALS_DIRECTORY", credentials},
                                               {"KORVANE_LEDGERD_GRPC_PORT", std::to_string(grpcPort)},
                                               {"KORVANE_SYSGOVD_GRPC_PORT", std::to_string(sysgov->port())}});
        ASSERT_TRUE(portald->waitFor("Gateway: HTTP server started on", 30s)) << portald->output();
    }
    // The call succeeding and the secret being created are two things: this checks the first, and
    // callers check status() or an empty raw_secret() for the second.
    aa::CreateApiAccessResponse createSecret() {
        aa::CreateApiAccessRequest request;
        request.set_user_uuid(DEFAULT_USER);
        request.set_acting_user_uuid(DEFAULT_USER);
        request.set_name("lims");
        // Because startPortald keeps the routes' required roles, whatever role the sensor route
        // asks for has to come from this permission.
        request.add_permissions("VEX Sensor Manager API");
        aa::CreateApiAccessResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(api->CreateApiAccess(&context, request, &reply).ok());
        return reply;
    }
    // Opens a new connection for each call. A connection that fails or times out throws a Poco
    // exception instead of returning a Reply with status 0.
    Reply http(const std::string& method, const std::string& target, const std::string& body = {},
               const std::string& token = {}) {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(gatewayPort));
        session.setTimeout(Poco::Timespan(20, 0));
        Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
        if (!token.empty()) request.set("Authorization", "Bearer " + token);
        request.setContentLength64(static_cast<Poco::Int64>(body.size()));
        session.sendRequest(request) << body;
        Poco::Net::HTTPResponse response;
        Reply reply;
        // receiveResponse fills in the response, so the status may be read only after this line.
        Poco::StreamCopier::copyToString(session.receiveResponse(response), reply.body);
        reply.status = response.getStatus();
        return reply;
    }
    // Readers on kept-alive connections, each sending `request` with the token for `seconds`: the
    // count of each status, and of answers of 200 without `expected` in their body.
    std::map<int, long> readers(int count, const std::string& target, const std::string& token,
                                std::chrono::seconds seconds, const std::string& expected = {}) {
        // Guards statuses, which the threads touch once each, when they finish.
        std::mutex mutex;
        std::map<int, long> statuses;
        std::vector<std::thread> threads;
        // One common end for all readers. It is checked between requests, so a request under way
        // may run past it, up to the session's timeout.
        const auto until = std::chrono::steady_clock::now() + seconds;
        for (int r = 0; r < count; ++r)
            threads.emplace_back([&] {
                // Counting locally keeps the readers from waiting for one another at the mutex,
                // which would thin out the load.
                std::map<int, long> own;
                Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(gatewayPort));
                session.setKeepAlive(true);
                session.setTimeout(Poco::Timespan(20, 0));
                while (std::chrono::steady_clock::now() < until) {
                    Poco::Net::HTTPRequest request("GET", target, Poco::Net::HTTPMessage::HTTP_1_1);
                    request.setKeepAlive(true);
                    request.set("Authorization", "Bearer " + token);
                    Poco::Net::HTTPResponse response;
                    std::string body;
                    try {
                        session.sendRequest(request);
                        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
                    } catch (const Poco::Exception&) {
                        ++own[-1];  // no answer
                        // Drops the broken connection; the next request on this session connects
                        // anew.
                        session.reset();
                        continue;
                    }
                    const int status = response.getStatus();
                    // Key 0 stands for a 200 whose body lacks the expected text. With the default
                    // empty text, find returns 0 and never npos, so a 200 is then counted as 200.
                    ++own[status == 200 && body.find(expected) == std::string::npos ? 0 : status];
                }
                std::lock_guard<std::mutex> lock(mutex);
                for (const auto& [status, n] : own) statuses[status] += n;
            });
        // The threads hold references to the locals of this function, so they must end before it
        // returns.
        for (auto& thread : threads) thread.join();
        return statuses;
    }
    // Takes the text between the key and the next quote. For {"access_token":"abc"} the key starts
    // at 1 and is 16 long, the closing quote is at 20, and 20 - 1 - 16 = 3 characters are
    // returned. A body without the key gives an empty string, which callers test for.
    static std::string tokenOf(const std::string& body) {
        const std::string key = "\"access_token\":\"";
        const auto start = body.find(key);
        if (start == std::string::npos) return {};
        return body.substr(start + key.size(), body.find('"', start + key.size()) - start - key.size());
    }
    // Every log text of the run: both processes' console output and the log files they wrote.
    std::string allLogs() {
        // Both process objects must exist. A test that needs the gateway's last lines ends it
        // before calling this.
        std::string text = ledgerd->output() + portald->output();
        for (const std::string& directory : {home, std::string("/tmp/korvane/log")}) {
            if (!Poco::File(directory).exists()) continue;
            for (Poco::DirectoryIterator it(directory), end; it != end; ++it) {
                // Matches ".log" anywhere in the name, so a file such as x.log.1 is searched as
                // well. Subdirectories are not entered.
                if (!it->isFile() || it.name().find(".log") == std::string::npos) continue;
                std::ifstream in(it->path());
                text.append(std::istreambuf_iterator<char>(in), {});
            }
        }
        return text;
    }

    PgServer pg = PgServer::fromEnvironment();
    // The process id keeps test programs running side by side on one server out of each other's
    // database.
    std::string databaseName = "t_gateway_e2e_" + std::to_string(::getpid());
    uint16_t grpcPort = freeLoopbackPort();
    uint16_t gatewayPort = freeLoopbackPort();
    std::string home = dir + "/home";
    korvane::jwt::test::KeyPair keys;
    std::unique_ptr<korvane::sim::sysgov::SysgovSim> sysgov;
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
    std::unique_ptr<korvane::testing::ChildProcess> portald;
    std::unique_ptr<::grpc::korvane::apiaccess::ApiAccessService::Stub> api;
    // Although declared last and so destroyed before the other members here, it does outlive the
    // processes: TearDown has already reset them.
    std::unique_ptr<korvane::testsupport::PrivatePgCluster> cluster;  // outlives the processes on it
};

TEST_F(GatewayE2e, AnApiSecretReadsASensorThroughTheGateway) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    // Set again from dir once the stack is up, and before startLedgerd, which creates the
    // directory and passes it on.
    home = dir + "/home";
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const aa::CreateApiAccessResponse created = createSecret();
    ASSERT_TRUE(created.status().successfull()) << ledgerd->output();
    const std::string secret = created.raw_secret();
    ASSERT_FALSE(secret.empty());

    const Reply login = http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}");
    ASSERT_EQ(login.status, 200) << login.body << portald->output();
    const std::string token = tokenOf(login.body);
    ASSERT_FALSE(token.empty());
    // The JSON escape puts a NUL and an x after the real secret. A comparison that stopped at the
    // NUL would let this log-in through.
    const Reply padded = http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\\u0000x\"}");
    EXPECT_EQ(padded.status, 401) << padded.body;  // the whole text must match
    const Reply session = http("POST", "/api/session", "", token);
    EXPECT_EQ(session.status, 200);
    EXPECT_NE(session.body.find("\"sub\":\"" + DEFAULT_USER + "\""), std::string::npos) << session.body;

    // Keeps the last answer for the failure message. The read is repeated because the sensor may
    // not be listed yet when the gateway starts serving.
    Reply sensors;
    EXPECT_TRUE(eventually(
        [&] {
            sensors = http("GET", "/api/v1/sensors", "", token);
            return sensors.status == 200 && sensors.body.find("PH1") != std::string::npos;
        },
        20s))
        << sensors.status << " " << sensors.body;

    aa::ApiAccessActionRequest revoke;
    // Revoking goes by the access id from the metadata, not by the secret.
    revoke.set_access_id(created.metadata().access_id());
    revoke.set_acting_user_uuid(DEFAULT_USER);
    aa::RevokeApiAccessResponse revoked;
    ::grpc::ClientContext context;
    ASSERT_TRUE(api->RevokeApiAccess(&context, revoke, &revoked).ok());
    ASSERT_TRUE(revoked.status().successfull());
    const auto revokedAt = std::chrono::steady_clock::now();
    // The log-in must fail at once, while the token below is given some time, as the gateway may
    // keep an earlier check of its access for a while.
    EXPECT_EQ(http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}").status, 401);
    EXPECT_TRUE(eventually([&] { return http("GET", "/api/v1/sensors", "", token).status == 401; }, 10s));
    // The wait above allows 10 s, longer than this limit, so a late refusal is reported as late
    // and not as missing.
    EXPECT_LT(std::chrono::steady_clock::now() - revokedAt, 5s) << "the token read on after its access was revoked";
    EXPECT_EQ(http("POST", "/api/session", "", token).status, 401);

    // The gateway has to be gone before the logs are read, so that lines written while it shuts
    // down are searched too.
    portald->signal(SIGTERM);
    EXPECT_EQ(portald->waitExit(10s), 0);
    const std::string logs = allLogs();
    EXPECT_EQ(logs.find(secret), std::string::npos) << "the secret is in a log";
    EXPECT_EQ(logs.find(token), std::string::npos) << "the token is in a log";
}

TEST_F(GatewayE2e, WrongLogInsBesideManyAccessesDoNotHoldUpATokenRead) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    home = dir + "/home";
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    std::string secret;
    for (int i = 0; i < 40; ++i) {
        const aa::CreateApiAccessResponse created = createSecret();
        ASSERT_TRUE(created.status().successfull()) << ledgerd->output();
        // Takes the secret from the middle of the 40, with accesses created both before and after
        // it.
        if (i == 20) secret = created.raw_secret();
    }
    const std::string token = tokenOf(http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}").body);
    ASSERT_FALSE(token.empty());
    // The sensor read must already work, so that the timed reads below measure the wrong log-ins
    // and not the start of the stack.
    ASSERT_TRUE(eventually([&] { return http("GET", "/api/v1/sensors", "", token).status == 200; }, 20s));

    std::atomic<bool> flooding{true};
    std::atomic<int> attempts{0};
    std::atomic<int64_t> slowestMs{0};
    std::vector<std::thread> wrong;
    for (int i = 0; i < 20; ++i)
        wrong.emplace_back([&, i] {
            while (flooding) {
                const auto start = std::chrono::steady_clock::now();
                const int status = http("POST", "/api/auth", "{\"api_access\":\"Wrong" + std::to_string(i) + "\"}").status;
                const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start).count();
                // A wrong secret may also be answered as one attempt too many or as unavailable,
                // but it is never let in.
                EXPECT_TRUE(status == 401 || status == 429 || status == 503) << status;
                // Raises the shared maximum without a lock. A failed exchange reloads seen: with
                // 120 stored and 150 measured here, another thread storing 180 first makes the
                // exchange fail, seen becomes 180 and the loop ends.
                int64_t seen = slowestMs;
                while (ms > seen && !slowestMs.compare_exchange_weak(seen, ms)) {
                }
                ++attempts;
            }
        });
    // Forty answers, two per thread on average, show that the flood is under way before the first
    // timed read.
    ASSERT_TRUE(eventually([&] { return attempts >= 40; }, 20s));
    for (int read = 0; read < 5; ++read) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(http("GET", "/api/v1/sensors", "", token).status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "read " << read << " beside the wrong log-ins";
    }
    // Must come before the joins, since the threads loop until it is false.
    flooding = false;
    for (auto& thread : wrong) thread.join();
    EXPECT_LT(slowestMs.load(), 2000) << "a wrong log-in waited that long for its answer";
}

// PostgreSQL restarted under korvane-ledgerd: the first log-in after it is let in and the first
// secret made after it is stored; while the server is down a log-in is a server error, not a
// wrong secret, and log-ins come back with the server.
TEST_F(GatewayE2e, ApiLogInsGoOnAcrossAPostgresRestart) {
    // The test stops and restarts the server, so it needs a private one; pg must point to it
    // before startLedgerd runs.
    cluster = std::make_unique<korvane::testsupport::PrivatePgCluster>();
    pg = cluster->server();
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const std::string before = createSecret().raw_secret();
    ASSERT_FALSE(before.empty()) << ledgerd->output();
    const auto logIn = [&](const std::string& secret) { return http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}"); };
    ASSERT_EQ(logIn(before).status, 200);

    ASSERT_TRUE(cluster->restart());
    // Nothing touches the database between the restart and this log-in, and it is sent once:
    // connections cut by the restart must not surface as an error to this first client.
    const Reply first = logIn(before);
    EXPECT_EQ(first.status, 200) << first.body << ledgerd->output();
    const aa::CreateApiAccessResponse made = createSecret();
    EXPECT_TRUE(made.status().successfull()) << made.status().error().text();
    EXPECT_EQ(logIn(made.raw_secret()).status, 200);

    ASSERT_TRUE(cluster->stop());
    // Sent by hand because http() returns just the status and body, and here the reason and
    // content type are checked as well.
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(gatewayPort));
    session.setTimeout(Poco::Timespan(20, 0));
    Poco::Net::HTTPRequest request("POST", "/api/auth", Poco::Net::HTTPMessage::HTTP_1_1);
    const std::string body = "{\"api_access\":\"" + before + "\"}";
    request.setContentLength64(static_cast<Poco::Int64>(body.size()));
    session.sendRequest(request) << body;
    Poco::Net::HTTPResponse response;
    std::string answer;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
    EXPECT_EQ(response.getStatus(), Poco::Net::HTTPResponse::HTTP_SERVICE_UNAVAILABLE);
    EXPECT_EQ(response.getReason(), "Service Unavailable");
    EXPECT_EQ(response.getContentType(), "application/json");
    EXPECT_EQ(answer, "{\"error\":\"temporarily_unavailable\",\"error_description\":\"the API secret cannot be "
                      "checked now\"}");

    ASSERT_TRUE(cluster->restart());
    // Again a single attempt: no waiting period after the outage may turn the log-in away.
    EXPECT_EQ(logIn(before).status, 200) << ledgerd->output();
}

// With korvane-ledgerd stopped a log-in cannot be judged: it is answered 503, never a wrong
// secret, and counts no failure against the client, whose log-in goes through once it is back.
TEST_F(GatewayE2e, ALogInTheBackendCannotJudgeIsUnavailableAndCountsNoFailure) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    home = dir + "/home";
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const std::string secret = createSecret().raw_secret();
    ASSERT_FALSE(secret.empty()) << ledgerd->output();
    const auto logIn = [&] { return http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}"); };
    ASSERT_EQ(logIn().status, 200);

    ledgerd->signal(SIGKILL);
    // Waits until the process is really gone, so that none of the log-ins below can still reach
    // it.
    ledgerd->waitExit(10s);
    // Several in a row, so that failures counted against the client would have a chance to show in
    // the log-in after the restart.
    for (int i = 0; i < 8; ++i) {
        const Reply refused = logIn();
        EXPECT_EQ(refused.status, 503) << refused.body;
        EXPECT_EQ(refused.body, "{\"error\":\"temporarily_unavailable\",\"error_description\":\"the API secret "
                                "cannot be checked now\"}");
    }
    // Starts korvane-ledgerd alone. The simulator behind the cipher of the stored secrets has kept
    // running, so the old secret can still be checked.
    ASSERT_NO_FATAL_FAILURE(runLedgerd());
    Reply back;
    // Waits through 503 and nothing else: a 401 or 429 ends the wait and fails the next line,
    // where it would show that the outage had been held against the client.
    EXPECT_TRUE(eventually([&] { return (back = logIn()).status != 503; }, 20s));
    EXPECT_EQ(back.status, 200) << back.body;
}

// A token read while PostgreSQL is down is a server failure the client waits out, not an
// invalid token it would throw away; once the server is back the same token reads again.
TEST_F(GatewayE2e, ATokenIsAServerFailureWhilePostgresIsDownAndReadsAgainAfter) {
    cluster = std::make_unique<korvane::testsupport::PrivatePgCluster>();
    pg = cluster->server();
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const std::string secret = createSecret().raw_secret();
    ASSERT_FALSE(secret.empty()) << ledgerd->output();
    const std::string token = tokenOf(http("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}").body);
    ASSERT_FALSE(token.empty());
    const auto read = [&] { return http("GET", "/api/v1/sensors", "", token); };
    // One good read comes first, so the outage meets a token that the gateway has already
    // accepted.
    ASSERT_TRUE(eventually([&] { return read().status == 200; }, 20s));

    ASSERT_TRUE(cluster->stop());
    Reply answer;
    // A check made just before the stop may still be in use, so a few reads may answer 200 before
    // the outage shows.
    EXPECT_TRUE(eventually([&] { return (answer = read()).status != 200; }, 10s));
    EXPECT_EQ(answer.status, 503) << answer.body;
    EXPECT_EQ(answer.body, "{\"error\":\"temporarily_unavailable\"}");
    // Past the time a check is kept, the outage still answers the same.
    for (const auto until = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(250ms)) {
        answer = read();
        EXPECT_EQ(answer.status, 503) << answer.body;
    }

    ASSERT_TRUE(cluster->restart());
    EXPECT_TRUE(eventually([&] { return (answer = read()).status == 200; }, 10s))
        << answer.status << " " << answer.body << ledgerd->output();
}

// Many clients reading one route of the real sensor manager at once are all answered: they wait
// for their turn rather than being turned away.
TEST_F(GatewayE2e, ManyReadersOfOneRouteAreAllAnswered) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const aa::CreateApiAccessResponse created = createSecret();
    const std::string token = tokenOf(http("POST", "/api/auth", "{\"api_access\":\"" + created.raw_secret() + "\"}").body);
    ASSERT_FALSE(token.empty()) << portald->output();
    // Waits for the sensor itself and not just for a 200, because the readers count a 200 without
    // PH1 under key 0.
    ASSERT_TRUE(eventually([&] { return http("GET", "/api/v1/sensors", "", token).body.find("PH1") != std::string::npos; }, 20s));
    const std::map<int, long> statuses = readers(128, "/api/v1/sensors", token, 4s, "PH1");
    ASSERT_TRUE(statuses.count(200)) << portald->output();
    // More answers than readers means that connections went on being served after their first
    // request.
    EXPECT_GT(statuses.at(200), 128);
    // With 200 present, a single key rules out refusals, bodies without the sensor and requests
    // without an answer.
    EXPECT_EQ(statuses.size(), 1u) << "503: " << (statuses.count(503) ? statuses.at(503) : 0)
                                   << ", without the sensor: " << (statuses.count(0) ? statuses.at(0) : 0)
                                   << ", no answer: " << (statuses.count(-1) ? statuses.at(-1) : 0);
}

// A client that keeps sending a token the gateway refuses, on many connections, writes a bounded
// log: the first refusal at once, the rest as counts that add up to every refusal; a warning of
// another kind meanwhile is written at once.
TEST_F(GatewayE2e, ARefusedTokenOnManyConnectionsWritesItsCountNotALineEach) {
    startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    ASSERT_NO_FATAL_FAILURE(startLedgerd());
    ASSERT_NO_FATAL_FAILURE(startPortald());
    const std::string logFile = home + "/korvane-portald.log";
    // Taken once the gateway is up, so the lines of its start do not count towards the limit.
    const auto sizeBefore = std::filesystem::file_size(logFile);
    const std::string forged = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln";
    // Falls one second into the four seconds of refusals, to show that the summarising does not
    // hold back a different warning.
    std::thread other([&] {
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(http("GET", "/api/none").status, 404);
    });
    const std::map<int, long> statuses = readers(16, "/api/v1/sensors", forged, 4s);
    other.join();
    // No other status and no lost connection may occur, otherwise the number of refusals the
    // client saw could not be compared with the log.
    ASSERT_EQ(statuses.size(), 1u);
    const long refused = statuses.at(401);
    EXPECT_GT(refused, 1000);
    portald->signal(SIGTERM);  // writes the counts not yet written
    ASSERT_EQ(portald->waitExit(10s), 0);

    std::ifstream in(logFile);
    in.seekg(static_cast<std::streamoff>(sizeBefore));  // this run's part
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_LT(std::filesystem::file_size(logFile) - sizeBefore, 64u * 1024) << refused << " refusals";
    long written = 0, lines = 0;
    std::string seen;
    // The count is optional, and "times?" accepts both "1 time" and "2 times". The closing newline
    // makes the whole rest of the line match.
    const std::regex counted(R"(restkit\.JwtAuth: token verification failed(?: \((\d+) times? in the last 10 s\))?\n)");
    for (std::sregex_iterator it(log.begin(), log.end(), counted), end; it != end; ++it) {
        ++lines;
        seen += it->str();
        // A line without a count stands for one refusal. A plain line followed by one with "(1200
        // times in the last 10 s)" adds up to 1201.
        written += (*it)[1].matched ? std::stol((*it)[1].str()) : 1;
    }
    EXPECT_EQ(written, refused) << seen;
    // Together with the sum above, this shows that the refusals were gathered into a few lines and
    // none was lost.
    EXPECT_LE(lines, 4) << seen;
    EXPECT_NE(log.find("restkit.router: 404 for GET /api/none"), std::string::npos);
}

}  // namespace
