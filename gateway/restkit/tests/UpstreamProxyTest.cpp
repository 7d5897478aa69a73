#include <gtest/gtest.h>

#include "EchoUpstream.h"
#include "KitServer.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/String.h>

#include <chrono>
#include <thread>

using namespace korvane::restkit;
using namespace korvane::restkit::test;

namespace {

// The kit route that forwards everything under /api/v1/sensors for an authenticated caller.
RouteDef proxyRoute(const std::string& baseUrl, int timeoutMs = 5000) {
    return route(HttpMethod::Get, "/api/v1/sensors{*}", [=](const Request& request, Response& response) {
        RequestContext caller;
        caller.authenticated = true;
        caller.subject = "u-7";
        caller.roles = {"admin", "operator"};
        proxyRequest(request, response, {baseUrl, timeoutMs}, caller, request.path);
    });
}

TEST(UpstreamProxy, TargetsAreJoinedReEncodedAndKeepTheRawQuery) {
    EchoUpstream upstream;
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"", "/api/v1/sensors/3", "/api/v1/sensors/3"},
        {"/svc/", "/api/v1/sensors/3", "/svc/api/v1/sensors/3"},
        {"/svc", "/api/v1/sensors?a=1&b=%20", "/svc/api/v1/sensors?a=1&b=%20"},
        {"", "/api/v1/sensors/a%20b/%3F%23", "/api/v1/sensors/a%20b/%3F%23"},
    };
    for (const auto& [base, target, expected] : cases) {
        SCOPED_TRACE(base + target);
        KitServer gateway({proxyRoute(upstream.url(base))});
        const Answer answer = gateway.send("GET", target);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, "upstream saw " + expected);
        EXPECT_EQ(answer.header("Content-Type"), "text/plain");
    }
}

TEST(UpstreamProxy, HopByHopAndForgedIdentityHeadersStayBehind) {
    EchoUpstream upstream;
    KitServer gateway({proxyRoute(upstream.url())});
    gateway.send("GET", "/api/v1/sensors",  "",
                 {{"Authorization", "Bearer t"}, {"X-User-Id", "forged"}, {"x-user-roles", "root"}, {"TE", "trailers"},
                  {"Upgrade", "h2c"}, {"Proxy-Authorization", "Basic x"}, {"Keep-Alive", "timeout=5"},
                  {"X-Request-Id", "r-1"}});
    const auto seen = upstream.seen();
    ASSERT_EQ(seen.size(), 1u);
    const auto& headers = seen[0].headers;
    EXPECT_EQ(headers.get("Authorization", ""), "Bearer t");
    EXPECT_EQ(headers.get("X-Request-Id", ""), "r-1");
    EXPECT_EQ(headers.get("X-User-Id", ""), "u-7");
    EXPECT_EQ(headers.get("X-User-Roles", ""), "admin,operator");
    EXPECT_EQ(headers.get("Host", ""), "127.0.0.1");
    for (const char* dropped : {"TE", "Upgrade", "Proxy-Authorization", "Keep-Alive"})
        EXPECT_FALSE(headers.has(dropped)) << dropped;
    int identities = 0;
    for (const auto& [name, value] : headers) identities += Poco::icompare(name, "X-User-Id") == 0;
    EXPECT_EQ(identities, 1);
}

TEST(UpstreamProxy, SplittingAndClimbingPathsNeverReachTheUpstream) {
    EchoUpstream upstream;
    KitServer gateway({proxyRoute(upstream.url("/svc"))});
    for (const char* target : {"/api/v1/sensors/%0D%0AX-Injected:%201", "/api/v1/sensors/%2E%2E/%2E%2E/admin",
                               "/api/v1/sensors/../../admin"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(gateway.send("GET", target).status, 400);
    }
    EXPECT_TRUE(upstream.seen().empty());
}

TEST(UpstreamProxy, ReadsShareOneKeptAliveConnectionAndOneTheUpstreamClosedIsReplaced) {
    EchoUpstream upstream(Poco::Timespan(0, 300000));  // closes a connection idle for 0.3 s
    KitServer gateway({proxyRoute(upstream.url())});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gateway.send("GET", "/api/v1/sensors/" + std::to_string(i)).status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Answer after = gateway.send("GET", "/api/v1/sensors/again");
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.body, "upstream saw /api/v1/sensors/again");
    const auto seen = upstream.seen();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].peer, seen[0].peer);
    EXPECT_EQ(seen[2].peer, seen[0].peer);
    EXPECT_NE(seen[3].peer, seen[0].peer);  // a new connection, the closed one given up
}

TEST(UpstreamProxy, UpstreamAnswersPassThroughAndASilentUpstreamGives500) {
    EchoUpstream upstream;
    KitServer gateway({proxyRoute(upstream.url())});
    const Answer missing = gateway.send("GET", "/api/v1/sensors/missing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "{\"detail\":\"no sensor\"}");
    EXPECT_EQ(missing.header("Content-Type"), "application/problem+json");
    EXPECT_EQ(Poco::toLower(missing.header("Connection")), "close");  // the gateway's own connection header

    Poco::Net::ServerSocket silent(Poco::Net::SocketAddress("127.0.0.1", 0));  // accepts, never answers
    KitServer stuck({proxyRoute("http://127.0.0.1:" + std::to_string(silent.address().port()), 1000)});
    const auto start = std::chrono::steady_clock::now();
    const Answer failed = stuck.send("GET", "/api/v1/sensors");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "{\"error\":\"internal_error\"}");
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
