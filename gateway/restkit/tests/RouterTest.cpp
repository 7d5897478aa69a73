/*
 * Checks routing, the server's life cycle and the JSON helpers, for the most part through real
 * requests to a KitServer. The RouterTest fixture serves one table of routes whose controllers
 * echo what they were given, with a counting middleware in both chains, so a test can tell which
 * route matched and whether the chains ran. Other tests build a server of their own for route
 * listings, listen addresses, idle connections, streamed files and parameter matching. Where the
 * order of routes matters, the first match in the table wins.
 */
#include <gtest/gtest.h>

#include "KitServer.h"
#include "restkit/JsonHelpers.h"
#include "restkit/RouteListing.h"
#include "restkit/Router.h"

#include <Poco/File.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/TemporaryFile.h>

#include <atomic>
#include <chrono>
#include <fstream>

using namespace korvane::restkit;
using namespace korvane::restkit::test;

namespace {

// Echoes the route's label, the matched parameters and the decoded request.
auto echo(const std::string& label) {
    // The capture of an unnamed {*} is stored under the empty name, so "/api/v1/sensorsabc" on the
    // wildcard route prints "|=abc". A parameter matched as empty prints "|=", one that the route
    // lacks prints nothing.
    return [label](const Request& request, Response& response) {
        std::string text = label + "|" + request.method + "|" + request.path;
        for (const auto& name : {"id", "", "rest", "x"})
            if (request.params.count(name)) text += "|" + std::string(name) + "=" + request.params.at(name);
        response.body = text;
    };
}

// Counts before and after calls and can stop the request with 401.
struct CountingMiddleware : Middleware {
    // Atomic because the server's threads count while the test's thread reads.
    std::atomic<int> befores{0}, afters{0};
    bool refuse = false;
    bool before(Request&, Response& response, RequestContext&) override {
        ++befores;
        // Set before the decision to refuse, so the header shows that the before chain ran, even
        // on an answer whose after chain did not.
        response.headers["X-Seen"] = "1";
        if (refuse) response.status = 401;
        return !refuse;
    }
    void after(const Request&, Response&, RequestContext&) override { ++afters; }
};

class RouterTest : public ::testing::Test {
protected:
    // The order is part of the test. "/api/{x}" stands before "/api/info" and takes its requests,
    // and the {id} route stands before the wildcard that would match the same paths. The last
    // three routes cover a controller that overrides nothing, a factory that returns null and a
    // controller that throws.
    static std::vector<RouteDef> table() {
        return {
            route(HttpMethod::Get, "/a", echo("get-a")),
            route(HttpMethod::Post, "/a", echo("post-a")),
            route(HttpMethod::Get, "/dup", echo("dup1")),
            route(HttpMethod::Get, "/dup", echo("dup2")),
            route(HttpMethod::Get, "/api/v1/sensors/{id}/data", echo("one-segment")),
            route(HttpMethod::Get, "/api/v1/sensors{*}", echo("wildcard")),
            route(HttpMethod::Get, "/plus/{rest+}", echo("plus")),
            route(HttpMethod::Get, "/api/{x}", echo("first")),
            route(HttpMethod::Get, "/api/info", echo("second")),
            route(HttpMethod::Any, "/any", echo("any")),
            route(HttpMethod::Post, "/postonly", echo("postonly")),
            {HttpMethod::Any, "/bare", [] { return std::make_unique<RestController>(); }, {}},
            {HttpMethod::Get, "/null", [] { return std::unique_ptr<RestController>(); }, {}},
            route(HttpMethod::Get, "/boom", [](const Request&, Response&) { throw std::runtime_error("boom"); }),
        };
    }
    void SetUp() override { server = std::make_unique<KitServer>(table(), MiddlewareChain{counter}, MiddlewareChain{counter}); }

    std::shared_ptr<CountingMiddleware> counter = std::make_shared<CountingMiddleware>();
    std::unique_ptr<KitServer> server;
};

TEST_F(RouterTest, TemplatesFirstMatchAndMethods) {
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* body;  // prefix of the body
        const char* allow;
    };
    // Matching works on the decoded path: "a%2Fb" becomes two segments, which {id} cannot take, so
    // the wildcard gets it. {*} may match nothing, {rest+} needs at least one character, hence the
    // 404 for "/plus/". Allow names the method of each route that matches the path, duplicates
    // included, so POST on "/dup" gives "GET, GET". Method names are accepted in lower case.
    const std::vector<Case> cases = {
        {"GET", "/a", 200, "get-a|GET|/a", ""},
        {"get", "/a", 200, "get-a|GET|/a", ""},
        {"post", "/a", 200, "post-a|POST|/a", ""},
        {"PUT", "/a", 405, "{\"error\":\"method_not_allowed\"}", "GET, POST"},
        {"POST", "/dup", 405, "{\"error\":\"method_not_allowed\"}", "GET, GET"},
        {"GET", "/dup", 200, "dup1", ""},
        {"GET", "/api/v1/sensors/42/data", 200, "one-segment|GET|/api/v1/sensors/42/data|id=42", ""},
        {"GET", "/api/v1/sensors//data", 200, "wildcard|GET|/api/v1/sensors//data|=//data", ""},
        {"GET", "/api/v1/sensors/a%2Fb/data", 200, "wildcard|GET|/api/v1/sensors/a/b/data|=/a/b/data", ""},
        {"GET", "/api/v1/sensors", 200, "wildcard|GET|/api/v1/sensors|=", ""},
        {"GET", "/api/v1/sensorsabc", 200, "wildcard|GET|/api/v1/sensorsabc|=abc", ""},
        {"GET", "/plus/x/y", 200, "plus|GET|/plus/x/y|rest=x/y", ""},
        {"GET", "/plus/", 404, "{\"error\":\"not_found\"}", ""},
        {"GET", "/api/info", 200, "first|GET|/api/info|x=info", ""},
        {"DELETE", "/any", 500, "{\"error\":\"internal_error\"}", ""},  // the controller has no del
        {"TRACE", "/any", 405, "{\"error\":\"method_not_allowed\"}", ""},
        {"HEAD", "/postonly", 405, "", "POST"},
        {"GET", "/nowhere", 404, "{\"error\":\"not_found\"}", ""},
        {"OPTIONS", "/bare", 200, "", ""},
        {"POST", "/bare", 500, "{\"error\":\"internal_error\"}", ""},
        {"GET", "/null", 500, "{\"error\":\"internal_error\"}", ""},
        {"GET", "/boom", 500, "{\"error\":\"internal_error\"}", ""},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const Answer answer = server->send(c.method, c.target);
        EXPECT_EQ(answer.status, c.status);
        // A search that may start only at position 0 is a prefix test; an empty expected text
        // passes with whatever body came.
        EXPECT_EQ(answer.body.rfind(c.body, 0), 0u) << answer.body;
        EXPECT_EQ(answer.header("Allow"), c.allow);
        // Holds for refusals and empty bodies as well.
        EXPECT_EQ(answer.header("Content-Type"), "application/json");
    }
    // Requests without a length (PUT, TRACE, OPTIONS here) have no body: nobody waits for one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(RouterTest, OnlyRoutedRequestsPassTheMiddlewares) {
    // An unknown path and a known path with the wrong method are both answered before the
    // middlewares, so neither leaves the header nor moves the count.
    EXPECT_EQ(server->send("GET", "/nowhere").header("X-Seen"), "");
    EXPECT_EQ(server->send("PUT", "/a").header("X-Seen"), "");
    EXPECT_EQ(counter->befores, 0);

    EXPECT_EQ(server->send("TRACE", "/any").status, 405);  // both chains run around the refusal
    EXPECT_EQ(counter->befores, 1);
    EXPECT_EQ(counter->afters, 1);

    const Answer failed = server->send("GET", "/boom");  // a throw skips the after chain
    EXPECT_EQ(failed.header("X-Seen"), "1");
    EXPECT_EQ(counter->afters, 1);

    // The third before call is this request's, after those of TRACE and "/boom". A refusal ends
    // the request ahead of the after chain, so afters stays at the one from TRACE.
    counter->refuse = true;
    EXPECT_EQ(server->send("GET", "/a").status, 401);
    EXPECT_EQ(counter->befores, 3);
    EXPECT_EQ(counter->afters, 1);
}

// The check looks at decoded text, so "%2E%2E" counts as "..". Dot segments and control characters
// such as CR, LF, NUL and DEL give 400, even where a wildcard route would match. The client sends
// each target as written, without resolving the dots itself.
TEST_F(RouterTest, UnsafeDecodedPathsAreRefusedBeforeAnyRoute) {
    for (const char* target : {"/api/v1/sensors/%2E%2E/secret", "/api/v1/sensors/..", "/api/v1/sensors/./x",
                               "/api/v1/sensors/%0D%0AHost:%20evil", "/api/v1/sensors/a%00b", "/a%7F"}) {
        SCOPED_TRACE(target);
        const Answer answer = server->send("GET", target);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body, "{\"error\":\"bad_request\"}");
    }
    EXPECT_EQ(counter->befores, 0);
    EXPECT_EQ(server->send("GET", "/api/v1/sensors/..x/.y").status, 200);  // dots inside a name are fine
}

TEST_F(RouterTest, HeadAnswersCarryTheBodyLengthWithoutTheBody) {
    const Answer get = server->send("GET", "/a");
    const Answer head = server->send("HEAD", "/a");
    EXPECT_EQ(head.status, 200);
    // The GET route serves HEAD, but the controller sees the method HEAD. The length is therefore
    // that of "get-a|HEAD|/a", 13, and not the 12 of the GET answer, which is why the two are not
    // compared with each other.
    EXPECT_EQ(head.head.getContentLength64(), static_cast<Poco::Int64>(std::string("get-a|HEAD|/a").size()));
    EXPECT_EQ(get.head.getContentLength64(), static_cast<Poco::Int64>(get.body.size()));
}

// The limit is inclusive: a body of exactly MAX_BODY_BYTES is served and one byte more gives 413.
TEST_F(RouterTest, BodiesAreBoundedAtEightMebibytes) {
    const std::string limit(Router::MAX_BODY_BYTES, 'x');
    const Answer atLimit = server->send("POST", "/a", limit);
    EXPECT_EQ(atLimit.status, 200);
    const Answer over = server->send("POST", "/a", limit + "x");
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(over.body, "{\"error\":\"payload_too_large\"}");
}

// Templates are parsed in the Router's constructor, so a bad one fails at start-up with its text
// in the message and not at the first request. A closing brace without an opening one is accepted.
TEST(RouterTemplates, AnUnclosedBraceIsRefusedWhenTheRouterIsBuilt) {
    try {
        Router({route(HttpMethod::Get, "/api/{id", echo("x"))}, {}, {});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("/api/{id"), std::string::npos);
    }
    EXPECT_NO_THROW(Router({route(HttpMethod::Get, "/api/}x{*}", echo("x"))}, {}, {}));
}

// A listing holds the routes that were in the vector when injectInfoRoute was called, in their
// order and without itself. "/empty" is added first and lists nothing; "/api/info" lists "/empty"
// and the two routes after it, but not "/later". HttpMethod::Any is written as "*".
TEST(RouteListing, ListsTheRoutesRegisteredBeforeIt) {
    std::vector<RouteDef> routes;
    injectInfoRoute(routes, "/empty");
    RouteMeta health;
    health.summary = "health";
    health.authRequired = false;
    routes.push_back(route(HttpMethod::Get, "/api/status", echo("s"), health));
    RouteMeta sensors;
    sensors.summary = "sensor data";
    sensors.requiredRoles = {"operator"};
    routes.push_back(route(HttpMethod::Any, "/api/v1/sensors{*}", echo("s"), sensors));
    injectInfoRoute(routes, "/api/info");
    routes.push_back(route(HttpMethod::Get, "/later", echo("l")));
    KitServer server(routes);

    EXPECT_EQ(server.send("GET", "/empty").body, "{\"routes\":[]}");
    const Answer listing = server.send("GET", "/api/info");
    EXPECT_EQ(listing.body,
              "{\"routes\":[{\"method\":\"GET\",\"path\":\"/empty\",\"summary\":\"Auto-generated info\","
              "\"authRequired\":false,\"requiredRoles\":[]},"
              "{\"method\":\"GET\",\"path\":\"/api/status\",\"summary\":\"health\",\"authRequired\":false,"
              "\"requiredRoles\":[]},"
              "{\"method\":\"*\",\"path\":\"/api/v1/sensors{*}\",\"summary\":\"sensor data\",\"authRequired\":true,"
              "\"requiredRoles\":[\"operator\"]}]}");
    // The injected route is a GET route, so other methods get the usual 405.
    const Answer post = server.send("POST", "/api/info");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.header("Allow"), "GET");
}

TEST(RouteListing, ListingTextsReadBackWithTheFieldMessages) {
    dto::InfoResponse listing;
    // authRequired is left out on purpose: it may be missing and then reads as true, so a route
    // counts as protected unless the text says otherwise.
    ASSERT_TRUE(korvane::util::json::JsonUtil::fromJsonString(
        listing, "{\"routes\":[{\"method\":\"*\",\"path\":\"/a{*}\",\"summary\":\"s\","
                 "\"requiredRoles\":[\"operator\"]}]}"));
    ASSERT_EQ(listing.routes.size(), 1u);
    EXPECT_EQ(listing.routes[0].method, "*");
    EXPECT_TRUE(listing.routes[0].authRequired);
    EXPECT_EQ(listing.routes[0].requiredRoles, std::vector<std::string>{"operator"});

    // Element numbers start at 0, so the 7 in second place is element 1. Reading does not stop at
    // the first bad field: the last text has four, and their messages are joined with "; " in one
    // error.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"{}", "field 'routes': missing required field"},
        {"{\"routes\":{}}", "field 'routes': expected array"},
        {"{\"routes\":[{\"method\":\"GET\",\"path\":\"/a\",\"summary\":\"\"},7]}",
         "field 'routes': array element 1 expected object"},
        {"{\"routes\":[{\"path\":1,\"summary\":\"\",\"authRequired\":\"no\",\"requiredRoles\":[2]}]}",
         "field 'method': missing required field; field 'path': expected string; field 'authRequired': expected "
         "boolean; field 'requiredRoles': array element 0 expected string"},
    };
    for (const auto& [text, message] : refused) {
        dto::InfoResponse record;
        std::string error;
        EXPECT_FALSE(korvane::util::json::JsonUtil::fromJsonString(record, text, &error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

TEST(PocoHttpServer, ListenAddressesAreCheckedAtStart) {
    // "http" is not a number and is refused as invalid, while 0, 65536 and -1 are numbers outside
    // 1 to 65535 and are refused for their range. A bracketed IPv6 address counts as an invalid
    // port.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1", "PocoHttpServer: listen address must be host:port, got '127.0.0.1'"},
        {"127.0.0.1:", "PocoHttpServer: invalid port in listen address '127.0.0.1:'"},
        {"127.0.0.1:http", "PocoHttpServer: invalid port in listen address '127.0.0.1:http'"},
        {"[::1]:8080", "PocoHttpServer: invalid port in listen address '[::1]:8080'"},
        {"127.0.0.1:0", "PocoHttpServer: port out of range in listen address '127.0.0.1:0'"},
        {"127.0.0.1:65536", "PocoHttpServer: port out of range in listen address '127.0.0.1:65536'"},
        {"127.0.0.1:-1", "PocoHttpServer: port out of range in listen address '127.0.0.1:-1'"},
    };
    for (const auto& [address, message] : cases) {
        ServerOptions options;
        options.listenAddress = address;
        // Building a server with a bad address must not throw; the address is judged in start(),
        // which leaves the server not running.
        PocoHttpServer server(options, {}, {}, {});
        try {
            server.start();
            ADD_FAILURE() << address << " started";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_FALSE(server.isRunning());
    }
    const int port = freePort();
    ServerOptions trailing;
    // Text after the digits does not stop the server: it listens on the number in front of the
    // "x", as the request below shows.
    trailing.listenAddress = "127.0.0.1:" + std::to_string(port) + "x";
    trailing.serverName = "trellium-gateway";
    PocoHttpServer server(trailing, {route(HttpMethod::Get, "/a", echo("a"))}, {}, {});
    server.start();
    server.start();  // a warning, still one socket
    EXPECT_TRUE(server.isRunning());
    server.stop();
    EXPECT_FALSE(server.isRunning());
    // Starting again on the same address works only if stop() has given up the listening socket.
    server.start();  // serves again with a fresh router
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    Poco::Net::HTTPRequest request("GET", "/a", Poco::Net::HTTPMessage::HTTP_1_1);
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    session.receiveResponse(response);
    EXPECT_EQ(response.getStatus(), 200);
    EXPECT_EQ(response.get("Server", ""), "trellium-gateway");
}

TEST(PocoHttpServer, IdleKeepAliveConnectionsCannotBlockTheServer) {
    ServerOptions options;
    // Four connections that send nothing outnumber the two threads, so the request gets through
    // only if silent connections do not hold threads for good. Were each to hold one for the 1000
    // ms timeout, two rounds would take about 2 seconds, still well under the limit of 8.
    options.maxThreads = 2;
    options.timeoutMs = 1000;
    KitServer server({route(HttpMethod::Get, "/a", echo("a"))}, {}, {}, options);
    // Kept until the test ends, since destroying the sockets would close the connections.
    std::vector<Poco::Net::StreamSocket> idle;
    for (int i = 0; i < 4; ++i) idle.emplace_back(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(server.port)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.send("GET", "/a").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST(Exchange, StreamFilesAndFreshResponses) {
    Poco::TemporaryFile scratch;  // removed when the test ends
    const std::string path = scratch.path();
    std::string content(100000, '\0');
    // The pattern repeats after 251 bytes, which divides no power of two, so a block of such a
    // size that is lost, doubled or misplaced changes the content. It also includes zero bytes and
    // line ends, which a text-minded copy would spoil.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server reads it.
    std::ofstream(path, std::ios::binary) << content;
    // Captured by reference, like path, and changed between requests to decide whether the file
    // survives the answer. Both are declared before the server, so they outlive it.
    bool keep = false;
    KitServer server({
        route(HttpMethod::Get, "/file", [&](const Request&, Response& response) {
            response.headers["Content-Type"] = "application/octet-stream";
            response.streamFile = path;
            response.deleteAfterSend = !keep;
        }),
        route(HttpMethod::Get, "/fresh", [](const Request&, Response&) {}),
    });
    keep = true;
    const Answer kept = server.send("GET", "/file");
    EXPECT_EQ(kept.body, content);
    EXPECT_EQ(kept.head.getContentLength64(), 100000);
    EXPECT_TRUE(Poco::File(path).exists());
    keep = false;
    EXPECT_EQ(server.send("GET", "/file").body, content);
    EXPECT_FALSE(Poco::File(path).exists());
    // The file is gone by now, and the answer is the usual error body although the controller had
    // asked for a stream.
    const Answer missing = server.send("GET", "/file");
    EXPECT_EQ(missing.status, 500);
    EXPECT_EQ(missing.body, "{\"error\":\"internal_error\"}");

    // A controller that touches nothing still yields a complete answer: 200, the JSON content type
    // and an empty body.
    const Answer fresh = server.send("GET", "/fresh");
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.header("Content-Type"), "application/json");
    EXPECT_EQ(fresh.body, "");
}

TEST(Exchange, TheRequestIsDecodedOnceAndKeepsItsRawQuery) {
    // A lone {p*} matches the whole path, slashes included, so the handler sees any target.
    // query.at throws for a missing name, which would show as a 500.
    KitServer server({route(HttpMethod::Get, "{p*}", [](const Request& request, Response& response) {
        response.body = request.path + "|" + request.queryString + "|" + request.query.at("x") + "|" +
                        request.query.at("y") + "|" + request.headers.get("X-Twice");
    })});
    // The path and the query values are decoded, "%20" to a blank and "%26" to "&", while
    // queryString stays as sent. Of the two x values the later one, 3, is kept in the map.
    const Answer answer = server.send("GET", "/a%20b/c?x=1+2&x=3&y=%26", "", {{"X-Twice", "1"}});
    EXPECT_EQ(answer.body, "/a b/c|x=1+2&x=3&y=%26|3|&|1");
}

TEST(JsonHelpers, ErrorBodiesAndStrictIterativeParsing) {
    EXPECT_EQ(errorBody("payload_too_large"), "{\"error\":\"payload_too_large\"}");
    EXPECT_EQ(errorBody("bad_request", "invalid \"command\" name"),
              "{\"error\":\"bad_request\",\"detail\":\"invalid \\\"command\\\" name\"}");
    // A byte order mark in front is accepted. Empty or blank text, text after the value, a
    // trailing comma and NaN are refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false}, {"  ", false}, {"{\"a\":1} x", false}, {"\xEF\xBB\xBF{}", true}, {"[1,]", false},
        {"{\"a\":NaN}", false}, {"{\"a\":[1,2]}", true},
    };
    for (const auto& [text, ok] : cases) {
        rapidjson::Document document;
        std::string error;
        EXPECT_EQ(parseJson(text, document, &error), ok) << text;
        if (!ok) { EXPECT_EQ(error.rfind("offset ", 0), 0u); }
    }
    rapidjson::Document empty;
    std::string error;
    parseJson("", empty, &error);
    EXPECT_EQ(error, "offset 0");

    // Nesting is bounded: 64 levels are read, deeper ones refused at the bracket past the limit.
    rapidjson::Document document;
    EXPECT_TRUE(parseJson(std::string(64, '[') + std::string(64, ']'), document));
    // So many levels could exhaust the call stack of a recursive parser. Offsets count from 0: the
    // 64 permitted brackets sit at 0 to 63, so the refusal is reported at 64.
    EXPECT_FALSE(parseJson(std::string(200000, '[') + std::string(200000, ']'), document, &error));
    EXPECT_EQ(error, "offset 64");
}

}  // namespace

// Parameters are greedy from left to right but give back what the rest of the template needs, as a
// regular expression would.
TEST(RouterTemplates, ParametersTakeWhatTheirRegularExpressionsWould) {
    const auto show = [](const Request& request, Response& response) {
        for (const char* name : {"a", "b"})
            if (request.params.count(name)) response.body += std::string(name) + "=" + request.params.at(name) + ";";
    };
    KitServer server({route(HttpMethod::Get, "/f/{a}.{b}", show), route(HttpMethod::Get, "/m/{a*}/x/{b+}", show),
                      route(HttpMethod::Get, "/s/{a}/{b*}", show)});
    // For "/m/a/x/b/x/c" the first parameter could stop at "a", but takes "a/x/b" because "/x/"
    // and "c" still follow. {a*} may be empty, as in "/m//x/y". The slash between two parameters
    // is literal text: "/s/q/" matches with an empty b, "/s/q" does not match.
    const std::pair<const char*, const char*> cases[] = {
        {"/f/x.y.z", "a=x.y;b=z;"},  // the first parameter takes the longest that leaves a match
        {"/f/.x", ""},               // a segment parameter is never empty
        {"/f/x/.y", ""},             // nor does it take a slash
        {"/m/x/x/y", "a=x;b=y;"},
        {"/m//x/y", "a=;b=y;"},
        {"/m/a/x/b/x/c", "a=a/x/b;b=c;"},
        {"/m/x/", ""},
        {"/s/q/", "a=q;b=;"},
        {"/s/q/r/t", "a=q;b=r/t;"},
        {"/s/q", ""},
    };
    for (const auto& [target, params] : cases) {
        const Answer answer = server.send("GET", target);
        // An empty expectation stands for no match and so for 404; a match would print at least
        // "a=;".
        EXPECT_EQ(answer.status, *params ? 200 : 404) << target;
        if (*params) { EXPECT_EQ(answer.body, params) << target; }
    }
}
