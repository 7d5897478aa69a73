#include <gtest/gtest.h>

#include "KitServer.h"
#include "SecretBook.h"
#include "TestKeys.h"
#include "gateway/SessionControllers.h"
#include "gateway/dto/GatewayDtos.h"

#include <chrono>
#include <condition_variable>
#include <future>

using namespace korvane;
using namespace korvane::restkit::test;
using jwt::test::KeyPair;

namespace {

class SessionControllers : public ::testing::Test {
protected:
    // The route factories capture this and read users and service when they run, so both members
    // must outlive the server.
    SessionControllers() {
        server = std::make_unique<KitServer>(std::vector<restkit::RouteDef>{
            {restkit::HttpMethod::Post, "/api/auth",
             [this] { return std::make_unique<gateway::AuthController>(users, service); }, {}},
            {restkit::HttpMethod::Post, "/api/session",
             [this] { return std::make_unique<gateway::SessionController>(service); }, {}}});
    }
    // The secret is pasted into the JSON unescaped, so a caller can pass JSON escapes. The member
    // "extra" shows that unknown members do not spoil a log-in. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    gateway::dto::LoginResponse login(const std::string& secret) {
        const Answer answer = server->send("POST", "/api/auth", "{\"api_access\":\"" + secret + "\",\"extra\":[1]}");
        EXPECT_EQ(answer.status, 200);
        gateway::dto::LoginResponse reply;
        EXPECT_TRUE(util::json::JsonUtil::fromJsonString(reply, answer.body));
        return reply;
    }

    KeyPair keys;
    // Members are initialised in the order they are declared: keys must stay above service, whose
    // initialiser reads them.
    std::shared_ptr<const jwt::JwtService> service = std::make_shared<jwt::JwtService>(keys.options());
    std::shared_ptr<gateway::UserManagementClient> users = std::make_shared<gateway::test::SecretBook>();
    // Declared last and so destroyed first, while the users and service its routes reach are still
    // alive.
    std::unique_ptr<KitServer> server;
};

TEST_F(SessionControllers, MalformedLoginsAreAnswered400) {
    // Body sent, error code, and the beginning of the description; the parser's own wording after
    // "JSON parse error: " is left open.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"{}", "invalid_input_json", "field 'api_access': missing required field"},
        {"[]", "invalid_input_json", "JSON root must be an object"},
        {"{\"api_access\":5}", "invalid_input_json", "field 'api_access': expected string"},
        {"{\"api_access\":\"\"}", "invalid_input", "api_access is required"},
        // Readers differ in which of two members they take: the backend would check the other.
        {"{\"api_access\":\"good\",\"api_access\":\"other\"}", "invalid_input_json", "field 'api_access': given more than once"},
        {"not json", "invalid_input_json", "JSON parse error: "},
        {"", "invalid_input_json", "JSON parse error: "},
        {std::string(5000, '[') + std::string(5000, ']'), "invalid_input_json", "JSON parse error: nested deeper than 64 levels"},
    };
    for (const auto& [body, error, description] : cases) {
        // Only the start of the body labels a failure, since the nested case is 10,000 characters
        // long.
        SCOPED_TRACE(body.substr(0, 20));
        const Answer answer = server->send("POST", "/api/auth", body);
        EXPECT_EQ(answer.status, 400);
        gateway::dto::ErrorResponse reply;
        ASSERT_TRUE(util::json::JsonUtil::fromJsonString(reply, answer.body)) << answer.body;
        EXPECT_EQ(reply.error, error);
        // rfind from position 0 yields 0 only if the text starts with the description.
        EXPECT_EQ(reply.error_description.value_or("").rfind(description, 0), 0u) << *reply.error_description;
    }
}

TEST_F(SessionControllers, ASecretBuysATokenThatTheSessionReadsBack) {
    const auto issued = login("good");
    EXPECT_EQ(issued.token_type, "Bearer");
    // The session takes the token with the "Bearer " prefix and bare.
    for (const std::string& presented : {"Bearer " + issued.access_token, issued.access_token}) {
        const Answer answer = server->send("POST", "/api/session", "", {{"Authorization", presented}});
        ASSERT_EQ(answer.status, 200);
        gateway::dto::IntrospectResponse session;
        ASSERT_TRUE(util::json::JsonUtil::fromJsonString(session, answer.body));
        EXPECT_EQ(session.sub, "u-1");
        EXPECT_EQ(session.iss, "korvane-gateway");
        EXPECT_EQ(session.aud, std::vector<std::string>{"korvane-clients"});
        EXPECT_EQ(session.exp, issued.expires_at);
        EXPECT_GE(session.exp - session.iat, 3600);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(session.roles, (std::vector<std::string>{"Measure", "Export"}));
    }
    // An accepted secret without an owner still gets a token that verifies, but its subject is
    // empty.
    const auto ownerless = login("ownerless");
    EXPECT_EQ(jwt::subjectOf(*service->verify(ownerless.access_token)), "");
}

TEST_F(SessionControllers, RefusalsSayOnlyInvalidToken) {
    const Answer rejected = server->send("POST", "/api/auth", "{\"api_access\":\"revoked\"}");
    EXPECT_EQ(rejected.status, 401);
    EXPECT_EQ(rejected.body, "{\"error\":\"invalid_token\"}");
    EXPECT_EQ(rejected.header("WWW-Authenticate"), "Bearer realm=\"api-gateway\", error=\"invalid_token\"");

    // First no token at all, then one signed with the keys of a fresh KeyPair. Unlike the refused
    // log-in, neither answer carries a WWW-Authenticate challenge.
    for (const auto& headers : std::vector<std::vector<std::pair<std::string, std::string>>>{
             {}, {{"Authorization", "Bearer " + jwt::JwtService(KeyPair().options()).issue("u-1", {}).token}}}) {
        const Answer session = server->send("POST", "/api/session", "", headers);
        EXPECT_EQ(session.status, 401);
        EXPECT_EQ(session.body, "{\"error\":\"invalid_token\"}");
        EXPECT_EQ(session.header("WWW-Authenticate"), "");
    }
}

TEST_F(SessionControllers, TheWholeSecretMustMatch) {
    for (const std::string secret : {"good\\u0000x", "good\\u0000", "good\\u0000good"}) {
        SCOPED_TRACE(secret);
        const Answer refused = server->send("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}");
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.body, "{\"error\":\"invalid_token\"}");
    }
    EXPECT_FALSE(login("good").access_token.empty());
}

// Once holding, holds every check until released; refuses every secret.
struct HeldBook final : gateway::UserManagementClient {
    gateway::AuthResult authenticateUser(const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> getUserPermissionNames(const std::string&) override { return {}; }
    // Waiting gives up the mutex, so a second check can enter and be counted. held is never
    // lowered: it counts the checks that arrived while holding, not those still waiting.
    gateway::AuthResult validateApiAccess(const std::string&) override {
        std::unique_lock<std::mutex> lock(mutex);
        if (!holding) return {};
        ++held;
        // The test waiting for held and the checks waiting for released share this condition
        // variable, so waking just one waiter could wake the wrong one.
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return {};
    }
    // Lasting: holding stays set, but later checks find released true and pass straight through.
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool holding = false;
    bool released = false;
};

class LoginThrottling : public ::testing::Test {
protected:
    // Must be called before login, as server is null until then. The throttle is made once,
    // outside the factory, so that all controllers share its counts; one made inside would begin
    // again with each controller.
    void serve(std::shared_ptr<gateway::UserManagementClient> book, gateway::LoginThrottle::Settings settings) {
        auto throttle = std::make_shared<gateway::LoginThrottle>(settings);
        server = std::make_unique<KitServer>(std::vector<restkit::RouteDef>{
            {restkit::HttpMethod::Post, "/api/auth",
             [=, service = service] { return std::make_unique<gateway::AuthController>(book, service, throttle); },
             {}}});
    }
    Answer login(const std::string& secret) const {
        return server->send("POST", "/api/auth", "{\"api_access\":\"" + secret + "\"}");
    }

    KeyPair keys;
    std::shared_ptr<const jwt::JwtService> service = std::make_shared<jwt::JwtService>(keys.options());
    std::unique_ptr<KitServer> server;
};

TEST_F(LoginThrottling, AClientThatKeepsFailingWaitsAndIsAnsweredAtOnce) {
    gateway::LoginThrottle::Settings settings;
    settings.freeFailures = 3;
    settings.firstWait = std::chrono::seconds(30);
    serve(std::make_shared<gateway::test::SecretBook>(), settings);
    EXPECT_EQ(login("good").status, 200);  // a success costs nothing
    // With three free failures these are still judged and get 401; the fourth attempt is the first
    // to be answered 429.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("wrong").status, 401) << i;
    const auto start = std::chrono::steady_clock::now();
    for (const char* secret : {"wrong", "good"}) {  // the client waits, whatever it sends
        const Answer refused = login(secret);
        EXPECT_EQ(refused.status, 429) << secret;
        EXPECT_EQ(refused.body, "{\"error\":\"too_many_requests\"}");
        // Still 30 on the second refusal: an attempt made during the wait does not lengthen it.
        EXPECT_EQ(refused.header("Retry-After"), "30");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LoginThrottling, LogInsBeyondThoseBeingCheckedAreAnsweredBusy) {
    auto book = std::make_shared<HeldBook>();
    gateway::LoginThrottle::Settings settings;
    settings.maxChecking = 2;
    serve(book, settings);
    EXPECT_EQ(login("a").status, 401);  // the client has failed once: its log-ins take slots
    {
        std::lock_guard<std::mutex> lock(book->mutex);
        // Set only after the first log-in, which would otherwise block here with nobody to release
        // it.
        book->holding = true;
    }
    // Without launch::async the calls might be deferred until get(), and held would never reach 2.
    auto first = std::async(std::launch::async, [&] { return login("a").status; });
    auto second = std::async(std::launch::async, [&] { return login("b").status; });
    {
        std::unique_lock<std::mutex> lock(book->mutex);
        // Once both checks are inside the book, both slots are surely taken and the next log-in
        // must be turned away.
        ASSERT_TRUE(book->changed.wait_for(lock, std::chrono::seconds(10), [&] { return book->held == 2; }));
    }
    const Answer busy = login("c");
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, "{\"error\":\"busy\"}");
    EXPECT_EQ(busy.header("Retry-After"), "1");
    // Has to come before get(), which would otherwise wait for checks that cannot end.
    book->release();
    EXPECT_EQ(first.get(), 401);
    EXPECT_EQ(second.get(), 401);
    EXPECT_EQ(login("d").status, 401);  // the slots are given back
}

// A secret the backend could not judge is a server error, not a wrong secret, and the client
// that keeps meeting it is not made to wait.
TEST_F(LoginThrottling, ASecretTheBackendCouldNotJudgeIsAnswered503AndCountsNoFailure) {
    gateway::LoginThrottle::Settings settings;
    // With one free failure, counting the first 503 as a failure would turn a later attempt into a
    // 429.
    settings.freeFailures = 1;
    settings.firstWait = std::chrono::seconds(30);
    serve(std::make_shared<gateway::test::SecretBook>(), settings);
    for (int i = 0; i < 3; ++i) {
        const Answer answer = login("unjudged");
        EXPECT_EQ(answer.status, 503) << i;
        EXPECT_EQ(answer.head.getReason(), "Service Unavailable");
        EXPECT_EQ(answer.header("Content-Type"), "application/json");
        EXPECT_EQ(answer.body, "{\"error\":\"temporarily_unavailable\",\"error_description\":\"the API secret "
                               "cannot be checked now\"}");
        EXPECT_EQ(answer.header("WWW-Authenticate"), "");
    }
    EXPECT_EQ(login("good").status, 200);
}

// The strings are compared whole, so the order of the members is fixed as well as their presence.
TEST(GatewayDtos, OptionalMembersAreWrittenOnlyWhenSet) {
    gateway::dto::ErrorResponse error;
    error.error = "invalid_token";
    EXPECT_EQ(util::json::JsonUtil::toJsonString(error), "{\"error\":\"invalid_token\"}");
    error.error_description = "api_access is required";
    EXPECT_EQ(util::json::JsonUtil::toJsonString(error),
              "{\"error\":\"invalid_token\",\"error_description\":\"api_access is required\"}");
    gateway::dto::HealthResponse health;
    health.status = "ok";
    EXPECT_EQ(util::json::JsonUtil::toJsonString(health), "{\"status\":\"ok\"}");
}

}  // namespace
