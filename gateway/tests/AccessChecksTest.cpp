#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include "EchoUpstream.h"
#include "KitServer.h"
#include "TestKeys.h"
#include "gateway/GatewayRestServer.h"
#include "gateway/SensorProxyController.h"
#include "gateway/UserManagementClient.h"
#include "korvane_apiaccess_service.grpc.pb.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace korvane;
using namespace korvane::restkit::test;
using namespace std::chrono_literals;
namespace aa = proto::korvane::ds::apiaccess;

namespace {

// The backend's API access service: every secret is valid and names the access "a-<secret>".
// The check of a-ready answers at once; the check of any other access waits until the test
// opens it and then answers by its name: a-held-valid grants, a-held-revoked no longer does,
// a-held-unjudged cannot be told (the backend's database failed); a-held-silent is never
// answered before the test ends. Each check is counted.
//
// Threads: gRPC's handlers; the test opens, counts and ends. Locks: mutex guards all.
class ApiAccessStandIn final : public ::grpc::korvane::apiaccess::ApiAccessService::Service {
public:
    ::grpc::Status ValidateApiAccess(::grpc::ServerContext*, const aa::ValidateApiAccessRequest* request,
                                     aa::ValidateApiAccessResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        reply->set_valid(true);
        reply->set_access_id("a-" + request->secret());
        reply->set_user_uuid("u-" + request->secret());
        return ::grpc::Status::OK;
    }
    ::grpc::Status CheckApiAccess(::grpc::ServerContext*, const aa::ApiAccessActionRequest* request,
                                  aa::ValidateApiAccessResponse* reply) override {
        const std::string& id = request->access_id();
        std::unique_lock<std::mutex> lock(mutex);
        ++asked[id];
        changed.notify_all();
        changed.wait(lock, [&] { return id == "a-ready" || ending || (opened.count(id) && id != "a-held-silent"); });
        reply->mutable_status()->set_successfull(id != "a-held-unjudged");
        reply->set_valid(id == "a-ready" || id == "a-held-valid");
        return ::grpc::Status::OK;
    }

    bool awaitAsked(const std::string& id) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return asked[id] > 0; });
    }
    int asks(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        return asked[id];
    }
    void open(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        opened.insert(id);
        changed.notify_all();
    }
    void end() {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> asked;
    std::set<std::string> opened;
    bool ending = false;
};

// The gateway with the sensor routes on its event loops, open to any token, its tokens checked
// by the backend's stand-in over gRPC.
class AccessChecks : public ::testing::Test {
protected:
    void SetUp() override {
        ::grpc::ServerBuilder builder;
        int grpcPort = 0;
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &grpcPort);
        builder.RegisterService(&apiAccess);
        backend = builder.BuildAndStart();
        ASSERT_TRUE(backend);

        gateway::GatewayConfig config = gateway::createProductDefaultConfig();
        for (auto& route : config.routes) route.required_roles.clear();
        port = freePort();
        config.rest_listen_address = "127.0.0.1:" + std::to_string(port);
        config.jwt.privkey_pem = keys.privateKey;
        config.jwt.pubkey_pem = keys.publicKey;
        config.upstreams["sensor-manager"].base_url = sensorManager.url();
        server = std::make_unique<gateway::GatewayRestServer>(
            config, std::make_shared<jwt::JwtService>(config.jwt.toOptions()),
            std::make_shared<gateway::UserManagementClientAdapter>("127.0.0.1:" + std::to_string(grpcPort)));
        server->registerController(
            "SensorProxy", gateway::makeProxyController<gateway::SensorProxyController, gateway::ControllerContext>,
            gateway::makeLoopProxyController<gateway::SensorProxyController, gateway::ControllerContext>);
        server->start();
    }
    void TearDown() override {
        if (server) server->stop();
        apiAccess.end();
        if (backend) backend->Shutdown();
    }

    Answer send(const std::string& method, const std::string& target, const std::string& body = {},
                const std::string& bearer = {}) const {
        if (bearer.empty()) return sendTo(port, method, target, body);
        return sendTo(port, method, target, body, {{"Authorization", bearer}});
    }
    std::string bearerOf(const std::string& secret) const {
        const Answer answer = send("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}");
        const auto start = answer.body.find("\"access_token\":\"") + 16;
        return "Bearer " + answer.body.substr(start, answer.body.find('"', start) - start);
    }

    ApiAccessStandIn apiAccess;
    std::unique_ptr<::grpc::Server> backend;
    jwt::test::KeyPair keys;
    EchoUpstream sensorManager;
    int port = 0;
    std::unique_ptr<gateway::GatewayRestServer> server;
};

// Reads of an access whose check the backend holds wait for that one check while every event
// loop goes on serving the reads of another access; then each gets the answer of the check.
TEST_F(AccessChecks, AnAccessUnderCheckIsAskedOnceAndHoldsNoLoop) {
    const std::string ready = bearerOf("ready");
    ASSERT_EQ(send("GET", "/api/v1/sensors", "", ready).status, 200);
    struct Case {
        const char* secret;
        int status;
        std::string challenge, body;
    };
    const std::vector<Case> cases = {
        {"held-valid", 200, "", "upstream saw /api/v1/sensors"},
        {"held-revoked", 401, "Bearer error=\"invalid_token\"", "{\"error\":\"unauthorized\"}"},
        {"held-unjudged", 503, "", "{\"error\":\"temporarily_unavailable\"}"},
        {"held-silent", 503, "", "{\"error\":\"temporarily_unavailable\"}"},  // past the check's deadline
    };
    constexpr int READERS = 8;
    // The loops take the reads in turn: twice their number of reads goes round each of them.
    const unsigned rounds = 2 * std::max(1u, std::thread::hardware_concurrency());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret);
        const std::string access = std::string("a-") + c.secret;
        const std::string bearer = bearerOf(c.secret);
        std::vector<std::future<Answer>> held;
        for (int i = 0; i < READERS; ++i)
            held.push_back(std::async(std::launch::async, [&] { return send("GET", "/api/v1/sensors", "", bearer); }));
        ASSERT_TRUE(apiAccess.awaitAsked(access));
        for (unsigned i = 0; i < rounds; ++i) {
            const auto startedAt = std::chrono::steady_clock::now();
            EXPECT_EQ(send("GET", "/api/v1/sensors", "", ready).status, 200);
            EXPECT_LT(std::chrono::steady_clock::now() - startedAt, 200ms) << "read " << i;
        }
        for (auto& answer : held) EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
        apiAccess.open(access);
        for (auto& waiting : held) {
            const Answer answer = waiting.get();
            EXPECT_EQ(answer.status, c.status);
            EXPECT_EQ(answer.header("WWW-Authenticate"), c.challenge);
            EXPECT_EQ(answer.body, c.body);
        }
        EXPECT_EQ(apiAccess.asks(access), 1);
    }
}

}  // namespace
