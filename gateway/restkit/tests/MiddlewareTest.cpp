/*
 * Sends requests with good, bad and missing bearer tokens through the logging, token and role
 * middlewares of a running server and checks the status, challenge and body that come back. Tokens
 * are signed with the key pair whose options also configure the middleware under test.
 * ContextProbe sits in the after chain and copies the request context into response headers, which
 * is how the client side can look at it. Later tests add a TokenCheck that picks its verdict by
 * subject, at once or when the test releases it from another thread.
 */
#include <gtest/gtest.h>

#include "KitServer.h"
#include "TestKeys.h"
#include "restkit/Middlewares.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <regex>

using namespace korvane::restkit;
using namespace korvane::restkit::test;
using korvane::jwt::JwtService;
using korvane::jwt::test::KeyPair;
using korvane::jwt::test::pocoToken;
using namespace std::chrono_literals;

namespace {

// Shows what the middlewares left in the context as response headers.
struct ContextProbe : Middleware {
    // A request refused by the before chain does not get here, so its answer lacks these headers
    // altogether: X-Authenticated is then absent, not "no".
    void after(const Request&, Response& response, RequestContext& context) override {
        response.headers["X-Subject"] = context.subject;
        std::string roles;
        // The semicolon after each role keeps order and duplicates visible: service, admin, admin
        // reads "service;admin;admin;".
        for (const auto& role : context.roles) roles += role + ";";
        response.headers["X-Roles"] = roles;
        response.headers["X-Context-Id"] = context.claims["x-request-id"];
        response.headers["X-Authenticated"] = context.authenticated ? "yes" : "no";
    }
};

RouteMeta meta(bool authRequired, std::vector<std::string> roles = {}) {
    RouteMeta m;
    m.authRequired = authRequired;
    m.requiredRoles = std::move(roles);
    return m;
}

// Answers with the request id that reached the controller, so a test can compare it with the one
// sent and the one in the context.
auto seenRequestId = [](const Request& request, Response& response) { response.body = request.headers.get("X-Request-Id", ""); };

class MiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto logging = makeLoggingMiddleware();
        const std::vector<RouteDef> routes = {
            route(HttpMethod::Get, "/public", seenRequestId, meta(false)),
            route(HttpMethod::Get, "/open", seenRequestId, meta(true)),
            route(HttpMethod::Get, "/admin", seenRequestId, meta(true, {"admin", "service"})),
            route(HttpMethod::Get, "/publicroles", seenRequestId, meta(false, {"admin"})),
        };
        // RbacMiddleware has to follow the token check, because it decides from what that check
        // left in the context; placed alone it answers 401 on a protected route, as the last test
        // shows. The same logging object stands first in both chains.
        server = std::make_unique<KitServer>(
            routes, MiddlewareChain{logging, makeJwtMiddleware(keys.options()), std::make_shared<RbacMiddleware>()},
            MiddlewareChain{logging, std::make_shared<ContextProbe>()});
    }
    // The subject is fixed at "u-1", which the cases expect back in X-Subject.
    std::string token(const std::vector<std::string>& roles) const { return service.issue("u-1", roles).token; }

    // Must stay declared before service, whose initializer reads keys.options(); members are
    // initialized in the order of their declaration.
    KeyPair keys;
    JwtService service{keys.options()};
    std::unique_ptr<KitServer> server;
};

// A protected route answers a missing header with the plain realm challenge and an unusable one
// with invalid_token. Missing roles give 403 without a challenge. A public route lets a bad token
// pass as if none had come, yet still takes subject and roles from a good one.
TEST_F(MiddlewareTest, TokensAndRolesDecideTheAnswer) {
    const std::string realm = "Bearer realm=\"korvane\"";
    const std::string invalid = "Bearer error=\"invalid_token\"";
    // Written by hand because service.issue takes its roles as a list of strings. Here the subject
    // is a number and roles a plain text; the cases expect the subject to read as "42" and the
    // text to count as no roles, so /open gives 200 and /admin 403.
    const std::string rolesAsText = pocoToken(
        keys.privateKey, "{\"sub\":42,\"iss\":\"korvane-gateway\",\"aud\":\"korvane-clients\",\"exp\":" +
                             std::to_string(std::time(nullptr) + 300) + ",\"roles\":\"admin\"}");
    struct Case {
        const char* what;
        const char* path;
        std::string header, value;
        int status;
        std::string challenge, subject, roles;
    };
    // The /admin route needs both admin and service, compared with their case: {"admin"} and
    // {"Admin", "Service"} are refused, while further or repeated roles do no harm. Roles on a
    // public route are not asked for, so /publicroles answers 200 without a token.
    const std::vector<Case> cases = {
        {"no header", "/open", "", "", 401, realm, "", ""},
        {"basic scheme", "/open", "Authorization", "Basic dTpw", 401, invalid, "", ""},
        {"bearer and nothing", "/open", "Authorization", "Bearer ", 401, invalid, "", ""},
        {"another key", "/open", "Authorization", "Bearer " + JwtService(KeyPair().options()).issue("u-1", {}).token,
         401, invalid, "", ""},
        {"lower-case name and scheme", "/open", "authorization", "bearer " + token({}), 200, "", "u-1", ""},
        {"public without token", "/public", "", "", 200, "", "", ""},
        {"public with a bad token", "/public", "Authorization", "Bearer nonsense", 200, "", "", ""},
        {"public with basic", "/public", "Authorization", "Basic dTpw", 200, "", "", ""},
        {"public with a token", "/public", "Authorization", "Bearer " + token({"x"}), 200, "", "u-1", "x;"},
        {"all roles", "/admin", "Authorization", "Bearer " + token({"service", "admin", "admin"}), 200, "", "u-1",
         "service;admin;admin;"},
        {"a role missing", "/admin", "Authorization", "Bearer " + token({"admin"}), 403, "", "", ""},
        {"roles in another case", "/admin", "Authorization", "Bearer " + token({"Admin", "Service"}), 403, "", "", ""},
        {"roles not an array, roles needed", "/admin", "Authorization", "Bearer " + rolesAsText, 403, "", "", ""},
        {"roles not an array, none needed", "/open", "Authorization", "Bearer " + rolesAsText, 200, "", "42", ""},
        {"public route with roles", "/publicroles", "", "", 200, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> headers;
        // An empty header name stands for a request without the header, which differs from a
        // header with an unusable value.
        if (!c.header.empty()) headers.emplace_back(c.header, c.value);
        const Answer answer = server->send("GET", c.path, "", headers);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("WWW-Authenticate"), c.challenge);
        EXPECT_EQ(answer.header("X-Subject"), c.subject);
        EXPECT_EQ(answer.header("X-Roles"), c.roles);
        // Bodies are compared for refusals only: on success the body is a request id made for that
        // request, so there is no fixed text to expect.
        if (c.status == 401) { EXPECT_EQ(answer.body, "{\"error\":\"unauthorized\"}"); }
        if (c.status == 403) { EXPECT_EQ(answer.body, "{\"error\":\"forbidden\"}"); }
    }
}

// An id sent by the client is kept; a missing or empty one is replaced by 32 lower-case hex
// digits. In either case the controller and the context must hold the same id.
TEST_F(MiddlewareTest, RequestIdsAreKeptOrMadeAndReachTheController) {
    const Answer given = server->send("GET", "/public", "", {{"X-Request-Id", "abc"}});
    EXPECT_EQ(given.body, "abc");
    EXPECT_EQ(given.header("X-Context-Id"), "abc");
    std::set<std::string> seen;
    for (const auto& headers : std::vector<std::vector<std::pair<std::string, std::string>>>{{}, {{"X-Request-Id", ""}}}) {
        const Answer made = server->send("GET", "/public", "", headers);
        EXPECT_TRUE(std::regex_match(made.body, std::regex("[0-9a-f]{32}"))) << made.body;
        EXPECT_EQ(made.header("X-Context-Id"), made.body);
        seen.insert(made.body);
    }
    // Two generated ids must differ; a set would fold equal ones into a single entry.
    EXPECT_EQ(seen.size(), 2u);
}

// The check judges by subject: "kept" stands, "gone" was withdrawn, "unasked" cannot be judged now.
TEST(JwtMiddleware, AWithdrawnTokenIsInvalidAndOneThatCannotBeCheckedAServerFailure) {
    KeyPair keys;
    const JwtService service(keys.options());
    // Gives its verdict before it returns, on the calling thread. HeldChecks below covers verdicts
    // that come later and from elsewhere.
    const TokenCheck check = [](const korvane::jwt::VerifiedToken& token, const StandingAnswer& answer) {
        const std::string subject = token.subject();
        answer(subject == "kept"   ? TokenStanding::Honoured
               : subject == "gone" ? TokenStanding::Withdrawn
                                   : TokenStanding::Unknown);
    };
    KitServer server({route(HttpMethod::Get, "/open", seenRequestId, meta(true)),
                      route(HttpMethod::Get, "/public", seenRequestId, meta(false))},
                     {makeJwtMiddleware(keys.options(), check), std::make_shared<RbacMiddleware>()},
                     {std::make_shared<ContextProbe>()});
    struct Case {
        const char* subject;
        const char* path;
        int status;
        std::string challenge, body, authenticated;
    };
    // On the protected route a withdrawn token is the client's matter (401 with a challenge) and
    // an unknown standing the server's (503 without one). On the public route both merely leave
    // the caller unauthenticated: the request is served with 200 and the probe writes "no".
    const std::vector<Case> cases = {
        {"kept", "/open", 200, "", "", "yes"},
        {"gone", "/open", 401, "Bearer error=\"invalid_token\"", "{\"error\":\"unauthorized\"}", ""},
        {"unasked", "/open", 503, "", "{\"error\":\"temporarily_unavailable\"}", ""},
        {"kept", "/public", 200, "", "", "yes"},
        {"gone", "/public", 200, "", "", "no"},
        {"unasked", "/public", 200, "", "", "no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " " + c.path);
        const Answer answer =
            server.send("GET", c.path, "", {{"Authorization", "Bearer " + service.issue(c.subject, {}).token}});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("WWW-Authenticate"), c.challenge);
        EXPECT_EQ(answer.header("X-Authenticated"), c.authenticated);
        if (c.status != 200) { EXPECT_EQ(answer.body, c.body); }
    }
}

// A loop route's controller that answers at once.
struct AnswersAtOnce final : LoopController {
    // The fixed body tells an answer given on the loop from one by the route's ordinary
    // controller, which returns the request id.
    void get(const Request&, std::chrono::steady_clock::time_point, Finish finish) const override {
        Response response;
        response.body = "served";
        finish(response);
    }
};

// A token check that honours every token at once but those of subject "held", whose answers
// wait until the test gives them, from its own thread. Locks: mutex guards the held answers.
class HeldChecks {
public:
    TokenCheck check() {
        // The returned check keeps a pointer to this object, so the object must outlive the server
        // that uses it; the test below declares it first for that reason.
        return [this](const korvane::jwt::VerifiedToken& token, StandingAnswer answer) {
            if (token.subject() != "held") return answer(TokenStanding::Honoured);
            std::lock_guard<std::mutex> lock(mutex);
            held.push_back(std::move(answer));
            arrived.notify_all();
        };
    }
    // Returns false if nothing is held within 5 seconds. The predicate is looked at before the
    // first wait, so a check that arrived earlier is not missed.
    bool awaitHeld() {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, 5s, [&] { return !held.empty(); });
    }
    void release(TokenStanding standing) {
        // The answers are moved out under the lock and called without it: an answer that led back
        // into the check on the same thread would otherwise lock the mutex twice. The swap also
        // leaves held empty, so the next awaitHeld waits for a new request.
        std::vector<StandingAnswer> answers;
        {
            std::lock_guard<std::mutex> lock(mutex);
            answers.swap(held);
        }
        for (const auto& answer : answers) answer(standing);
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<StandingAnswer> held;
};

// With one event loop, a read whose check is held holds no read of another token, on the loop
// or on a worker; once the check answers from another thread, the held read gets its answer.
TEST(JwtMiddleware, AHeldCheckHoldsNoOtherReadAndThenGivesItsAnswer) {
    KeyPair keys;
    const JwtService service(keys.options());
    HeldChecks checks;
    RouteDef onLoop = route(HttpMethod::Get, "/loop", seenRequestId, meta(true));
    // The route has both kinds of controller now; the body "served" proves that the loop one
    // answered.
    onLoop.onLoop = [](EventLoop&, UpstreamLoop&) { return std::make_unique<AnswersAtOnce>(); };
    ServerOptions options;
    // With a single loop the held read and the others have to share it, so a check that blocked
    // the loop could not go unnoticed.
    options.eventLoops = 1;
    KitServer server({onLoop, route(HttpMethod::Get, "/worker", seenRequestId, meta(true))},
                     {makeLoggingMiddleware(), makeJwtMiddleware(keys.options(), checks.check()),
                      std::make_shared<RbacMiddleware>()},
                     {std::make_shared<ContextProbe>()}, options);
    const auto bearer = [&](const std::string& subject) {
        return std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer " + service.issue(subject, {}).token}};
    };
    struct Case {
        const char* path;
        TokenStanding standing;
        int status;
        std::string challenge, body;
    };
    const std::vector<Case> cases = {
        {"/loop", TokenStanding::Honoured, 200, "", "served"},
        {"/loop", TokenStanding::Withdrawn, 401, "Bearer error=\"invalid_token\"", "{\"error\":\"unauthorized\"}"},
        {"/loop", TokenStanding::Unknown, 503, "", "{\"error\":\"temporarily_unavailable\"}"},
        {"/worker", TokenStanding::Withdrawn, 401, "Bearer error=\"invalid_token\"", "{\"error\":\"unauthorized\"}"},
        {"/worker", TokenStanding::Unknown, 503, "", "{\"error\":\"temporarily_unavailable\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
        // The client call blocks until its check is released, so it runs on a thread of its own
        // while the test sends the other reads.
        auto held = std::async(std::launch::async, [&] { return server.send("GET", c.path, "", bearer("held")); });
        // Without this wait the other reads could finish before the check is held, and the case
        // would prove nothing.
        ASSERT_TRUE(checks.awaitHeld());
        for (const char* path : {"/loop", "/worker"}) {
            const auto startedAt = std::chrono::steady_clock::now();
            const Answer other = server.send("GET", path, "", bearer("kept"));
            // The release comes after these reads, so a read stuck behind the held one could not
            // return in time.
            EXPECT_LT(std::chrono::steady_clock::now() - startedAt, 200ms) << path;
            EXPECT_EQ(other.status, 200) << path;
            EXPECT_EQ(other.header("X-Subject"), "kept") << path;
        }
        // The held request must still be open here; an answer before the release would mean that
        // the check was not waited for.
        EXPECT_EQ(held.wait_for(0s), std::future_status::timeout);
        checks.release(c.standing);
        const Answer answer = held.get();
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("WWW-Authenticate"), c.challenge);
        // Refused requests skip the after chain and so carry no subject.
        EXPECT_EQ(answer.header("X-Subject"), c.status == 200 ? "held" : "");
        if (c.status != 200 || std::string(c.path) == "/loop") { EXPECT_EQ(answer.body, c.body); }
    }
}

// With nothing to authenticate the caller, the protected route gets the same plain realm challenge
// as a request without a header. The public route is served although its meta names a role.
TEST(RbacMiddleware, WithoutTheTokenCheckAProtectedRouteIsUnauthorized) {
    KitServer server({route(HttpMethod::Get, "/open", seenRequestId, meta(true)),
                      route(HttpMethod::Get, "/public", seenRequestId, meta(false, {"admin"}))},
                     {std::make_shared<RbacMiddleware>()});
    const Answer refused = server.send("GET", "/open");
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.header("WWW-Authenticate"), "Bearer realm=\"korvane\"");
    EXPECT_EQ(server.send("GET", "/public").status, 200);
}

}  // namespace
