#include <gtest/gtest.h>

#include "CannedUpstream.h"
#include "EchoUpstream.h"
#include "KitServer.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/String.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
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

// The head the proxy writes itself: Host and Content-Length each once with the upstream's and the
// body's values, and a request that is not sent again over a new connection goes with Connection: Close.
TEST(UpstreamProxy, AForwardedHeadNamesHostLengthAndConnectionOnce) {
    EchoUpstream upstream;
    RouteDef post = proxyRoute(upstream.url());
    post.method = HttpMethod::Post;
    KitServer gateway({proxyRoute(upstream.url()), post});
    gateway.send("POST", "/api/v1/sensors/7", "{\"a\":1}", {{"Content-Type", "application/json"}});
    gateway.send("GET", "/api/v1/sensors/7");
    const auto seen = upstream.seen();
    ASSERT_EQ(seen.size(), 2u);
    struct Expected {
        const char* method;
        const char* length;  // empty: none sent
        const char* connection;
    };
    const Expected expected[] = {{"POST", "7", "Close"}, {"GET", "", "Keep-Alive"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].method);
        EXPECT_EQ(seen[i].method, expected[i].method);
        std::map<std::string, std::vector<std::string>> values;
        for (const auto& [name, value] : seen[i].headers) values[Poco::toLower(name)].push_back(value);
        EXPECT_EQ(values["host"], std::vector<std::string>{"127.0.0.1"});
        EXPECT_EQ(values["connection"], std::vector<std::string>{expected[i].connection});
        EXPECT_EQ(values["content-length"], *expected[i].length ? std::vector<std::string>{expected[i].length}
                                                                : std::vector<std::string>{});
        EXPECT_EQ(values["x-user-id"], std::vector<std::string>{"u-7"});
    }
    EXPECT_EQ(seen[0].headers.get("Content-Type", ""), "application/json");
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
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // past the upstream's idle time-out
    const Answer after = gateway.send("GET", "/api/v1/sensors/again");
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.body, "upstream saw /api/v1/sensors/again");
    const auto seen = upstream.seen();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].peer, seen[0].peer);
    EXPECT_EQ(seen[2].peer, seen[0].peer);
    EXPECT_NE(seen[3].peer, seen[0].peer);  // a new connection, the closed one given up
}

// Chunked, close-delimited, body-less and preceded by 100 Continue, each answer reaches the
// client whole with its own length; a body cut short is a failed exchange, not a short answer.
// A kept-alive connection carries every framed answer, and one the upstream ended is replaced.
TEST(UpstreamProxy, AnswersOfEveryFramingArriveWholeOverKeptConnections) {
    CannedUpstream upstream({
        {"/api/v1/sensors/chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n"
          "5;ext=1\r\nhello\r\n7\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n"}},
        {"/api/v1/sensors/empty", {"HTTP/1.1 204 No Content\r\n\r\n"}},
        {"/api/v1/sensors/continue", {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/head", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"}},
        {"/api/v1/sensors/until-close", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nall of it", true}},
        {"/api/v1/sensors/cut", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true}},
    });
    KitServer gateway({proxyRoute(upstream.url(), 3000)});
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"GET", "/api/v1/sensors/chunked", 200, "hello, world"},
        {"GET", "/api/v1/sensors/empty", 204, ""},
        {"GET", "/api/v1/sensors/continue", 201, "ok"},
        {"HEAD", "/api/v1/sensors/head", 200, ""},
        {"GET", "/api/v1/sensors/until-close", 200, "all of it"},
        {"GET", "/api/v1/sensors/chunked", 200, "hello, world"},
        {"GET", "/api/v1/sensors/cut", 500, "{\"error\":\"internal_error\"}"},
        {"GET", "/api/v1/sensors/chunked", 200, "hello, world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const auto started = std::chrono::steady_clock::now();
        const Answer answer = gateway.send(c.method, c.target);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        if (c.status == 200 && std::string(c.method) == "GET") {
            EXPECT_EQ(answer.header("Content-Length"), std::to_string(answer.body.size()));
            EXPECT_FALSE(answer.head.has("Transfer-Encoding"));
        }
        if (std::string(c.method) == "HEAD") EXPECT_EQ(answer.header("Content-Length"), "5");  // its GET's
    }
    // The first connection up to the close-delimited answer, a second one up to the cut body,
    // which is not sent again (its head had come), and a third.
    EXPECT_EQ(upstream.connections(), 3);
    EXPECT_EQ(upstream.requests("/api/v1/sensors/cut"), 1);
}

// Heads in the plain form and heads that are not (bare line ends, folded and tabbed fields,
// framing fields twice or in other spellings) are read as Poco's parser reads them: their
// fields reach the client with the values it gives, and their framing and keep-alive hold.
TEST(UpstreamProxy, AnswerHeadsOfEveryFormAreReadAsPocoReadsThem) {
    const std::map<std::string, CannedUpstream::Canned> answers = {
        {"/api/v1/sensors/plain", {"HTTP/1.1 200 OK\r\nX-A:  spaced  \r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/bare-lf", {"HTTP/1.1 200 OK\nX-A: lf\nContent-Length: 2\n\nok"}},
        {"/api/v1/sensors/folded", {"HTTP/1.1 200 OK\r\nX-A: one\r\n two\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/tab", {"HTTP/1.1 200 OK\r\nX-A:\ttabbed\t\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/twice", {"HTTP/1.1 200 OK\r\nX-A: b\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/upper",
         {"HTTP/1.1 200 OK\r\nX-A: c\r\nTRANSFER-ENCODING: CHUNKED\r\n\r\n2\r\nok\r\n0\r\n\r\n"}},
        {"/api/v1/sensors/no-reason", {"HTTP/1.1 202\r\nX-A: d\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/old", {"HTTP/1.0 200 OK\r\nX-A: e\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/closing", {"HTTP/1.1 200 OK\r\nX-A: f\r\nConnection: CLOSE\r\nContent-Length: 2\r\n\r\nok"}},
    };
    CannedUpstream upstream(answers);
    KitServer gateway({proxyRoute(upstream.url(), 3000)});
    for (const auto& [target, canned] : answers) {
        SCOPED_TRACE(target);
        Poco::Net::HTTPResponse expected;
        std::istringstream head(canned.bytes);
        expected.read(head);
        const Answer answer = gateway.send("GET", target);
        EXPECT_EQ(answer.status, expected.getStatus());
        EXPECT_EQ(answer.body, "ok");
        EXPECT_EQ(answer.header("X-A"), expected.get("X-A"));
    }
    // The upstream keeps every connection open, but the gateway gives up the one that carried
    // the answer of Connection: close and the one that carried the HTTP/1.0 answer.
    EXPECT_EQ(upstream.connections(), 3);
    EXPECT_EQ(gateway.send("GET", "/api/v1/sensors/plain").header("X-A"), "spaced");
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
