#include "ScriptedHttpServer.h"

#include "sensorclient/RestClient.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace korvane::tessaro::vex;
using korvane::testing::ScriptedHttpServer;

namespace {

RestClientConfig jsonConfig(bool keepAlive = true) {
    return RestClientConfig{2000, 1000, keepAlive, {{"Content-Type", "application/json"}}};
}

// The initialisation line the constructor writes (the logger is not set up: standard error).
std::string initLine(const std::string& url) {
    ::testing::internal::CaptureStderr();
    RestClient client(url, RestClientConfig{10000, 3000, true, {}});
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(RestClient, BaseUrlGivesHostAndPortOnly) {
    struct Case {
        const char* url;
        const char* endpoint;
    } cases[] = {
        {"http://127.0.0.1:8000", "127.0.0.1:8000"},
        {"http://localhost", "localhost:80"},
        {"https://sm.local", "sm.local:443"},
        {"foo://sm.local", "sm.local:8080"},
        {"http://user@10.0.0.2:81/some/path?q=1", "10.0.0.2:81"},
    };
    for (const auto& c : cases)
        EXPECT_NE(initLine(c.url).find(std::string("restclient: initialized ") + c.endpoint), std::string::npos) << c.url;
    EXPECT_NE(initLine("http://127.0.0.1:8000").find("restclient: initialized 127.0.0.1:8000 (timeout=10000ms connect=3000ms keepAlive=true)"),
              std::string::npos);
    EXPECT_THROW(RestClient("http://[::1", jsonConfig()), Poco::SyntaxException);
}

TEST(RestClient, RequestsCarryHeadersAndOnlyNonEmptyBodiesALength) {
    ScriptedHttpServer server;
    RestClient client(server.baseUrl() + "/ignored", jsonConfig());
    server.answer(201, "made");
    auto response = client.post("/x", "{}", {{"X-Extra", "1"}});
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "made");
    EXPECT_EQ(response.headers["x-scripted"], "yes");
    EXPECT_TRUE(response.error.empty());
    client.post("/y", "");
    client.get("/z", {{"Content-Type", "text/plain"}});
    client.put("/p", "1");
    client.patch("/q", "2");
    client.del("/d");
    const auto got = server.received();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].target, "/x");
    EXPECT_EQ(got[0].headers.at("Content-Length"), "2");
    EXPECT_EQ(got[0].headers.at("X-Extra"), "1");
    EXPECT_EQ(got[1].method, "POST");
    EXPECT_FALSE(got[1].hasContentLength);
    EXPECT_EQ(got[1].headers.count("Transfer-Encoding"), 0u);
    EXPECT_EQ(got[1].headers.at("Content-Type"), "application/json");
    EXPECT_EQ(got[2].headers.at("Content-Type"), "text/plain");
    std::vector<std::string> methods;
    for (const auto& r : got) methods.push_back(r.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"POST", "POST", "GET", "PUT", "PATCH", "DELETE"}));
}

TEST(RestClient, NoAnswerIsStatusZeroAndTheNextRequestReconnects) {
    ScriptedHttpServer server;
    RestClient client("http://127.0.0.1:1", jsonConfig());
    ::testing::internal::CaptureStderr();
    const auto failed = client.get("/api/v1/sensors");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.status, 0);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_NE(log.find("restclient: GET /api/v1/sensors FAILED: "), std::string::npos) << log;

    client.setBaseUrl(server.baseUrl());
    server.answer(404, "none");
    const auto missing = client.get("/a");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "none");
    EXPECT_EQ(client.get("/b").status, 200);
    EXPECT_THROW(client.setBaseUrl("http://[bad"), Poco::SyntaxException);
    EXPECT_EQ(client.get("/c").status, 200);  // the previous address stays

    RestClient closing(server.baseUrl(), jsonConfig(false));
    EXPECT_EQ(closing.get("/d").status, 200);
    EXPECT_EQ(closing.get("/e").status, 200);

    // One kept-alive connection carries /a to /c, the 404 included; without keep-alive every
    // request has its own.
    const auto got = server.received();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].peer, got[1].peer);
    EXPECT_EQ(got[1].peer, got[2].peer);
    EXPECT_NE(got[3].peer, got[4].peer);
}

TEST(RestClient, RequestsRunOneAfterAnotherAndANewAddressWaitsForTheRunningOne) {
    ScriptedHttpServer first;
    ScriptedHttpServer second;
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    first.respondWith([&](const ScriptedHttpServer::Received&) {
        const int now = ++inFlight;
        if (now > mostInFlight) mostInFlight = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        --inFlight;
        return ScriptedHttpServer::Answer{200, "old"};
    });
    RestClient client(first.baseUrl(), jsonConfig());
    RestResponse one, two;
    std::thread a([&] { one = client.get("/one"); });
    std::thread b([&] { two = client.get("/two"); });
    a.join();
    b.join();
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(two.status, 200);
    EXPECT_EQ(mostInFlight.load(), 1);

    // The running request finishes against the old address; the next one goes to the new.
    RestResponse running;
    std::thread slow([&] { running = client.get("/slow"); });
    while (first.received().size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.setBaseUrl(second.baseUrl());
    EXPECT_EQ(client.get("/next").status, 200);
    slow.join();
    EXPECT_EQ(running.body, "old");
    EXPECT_EQ(first.received().size(), 3u);
    ASSERT_EQ(second.received().size(), 1u);
    EXPECT_EQ(second.received()[0].target, "/next");
}
