/*
 * Checks RestClient over real loopback connections, and RoutineExchangeLog with times passed in by
 * hand. ScriptedHttpServer serves where well-formed answers and a full record of the requests are
 * needed, RawHttpStandIn where the answer must be slow, broken or missing. Many tests measure
 * elapsed time: their bounds lie between the moment the client should act and the moment a wrong
 * client would, with room for scheduling delays.
 */
#include "RawHttpStandIn.h"
#include "ScriptedHttpServer.h"

#include "sensorclient/RestClient.h"
#include "utils/WriteDeadline.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace korvane::tessaro::vex;
using korvane::testing::RawHttpStandIn;
using korvane::testing::ScriptedHttpServer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The numbers are the time-out of a whole exchange and that of connecting, in milliseconds. Tests
// using this config count on the 2000 in their time bounds.
RestClientConfig jsonConfig(bool keepAlive = true) {
    return RestClientConfig{2000, 1000, keepAlive, {{"Content-Type", "application/json"}}};
}

// The initialisation line the constructor writes (the logger is not set up: standard error).
std::string initLine(const std::string& url) {
    ::testing::internal::CaptureStderr();
    // Constructing the client is enough to get the line; no request is made.
    RestClient client(url, RestClientConfig{10000, 3000, true, {}});
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace

// A port missing from the URL follows from the scheme: 80 for http, 443 for https, 8080 for any
// other, as with foo. User, path and query are left out of the endpoint.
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
    // The whole line is compared once, which also ties the config's first number to the time-out
    // and its second to connecting.
    EXPECT_NE(initLine("http://127.0.0.1:8000").find("restclient: initialized 127.0.0.1:8000 (timeout=10000ms connect=3000ms keepAlive=true)"),
              std::string::npos);
    // The unclosed bracket of the IPv6 host makes the URL unparsable, and the constructor lets the
    // exception through.
    EXPECT_THROW(RestClient("http://[::1", jsonConfig()), Poco::SyntaxException);
}

TEST(RestClient, RequestsCarryHeadersAndOnlyNonEmptyBodiesALength) {
    ScriptedHttpServer server;
    // The path in the base URL must not reach the requests: the first one's target is checked
    // below to be "/x".
    RestClient client(server.baseUrl() + "/ignored", jsonConfig());
    // Only the first request has a scripted answer; the five after it get the server's default,
    // 200 with an empty body.
    server.answer(201, "made");
    auto response = client.post("/x", "{}", {{"X-Extra", "1"}});
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "made");
    // The server sends this header as X-Scripted, so the lookup must work with the lower-case
    // name.
    EXPECT_EQ(response.headers["x-scripted"], "yes");
    EXPECT_TRUE(response.error.empty());
    // With an empty body neither a Content-Length nor a Transfer-Encoding may be sent, while the
    // configured Content-Type still is.
    client.post("/y", "");
    // A header given with the call replaces the configured one of the same name, here
    // application/json.
    client.get("/z", {{"Content-Type", "text/plain"}});
    client.put("/p", "1");
    client.patch("/q", "2");
    client.del("/d");
    const auto got = server.received();
    // An assertion that stops the test, because the lines below index into the record.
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

// Every exchange names what is left of its deadline to the server as it sends: its time-out from
// its start, or the caller's when that is sooner, which also ends the exchange then; one already
// past is never sent. No wall-clock deadline goes with it.
TEST(RestClient, EveryExchangeNamesItsTimeLeftAndEndsByTheCallersSoonerDeadline) {
    ScriptedHttpServer server;
    RestClient client(server.baseUrl(), jsonConfig());
    // A value that cannot be parsed becomes -1ms, which fails the lower bounds below. A missing
    // header makes at() throw and so fails the test as well.
    const auto timeLeft = [](const ScriptedHttpServer::Received& got) {
        EXPECT_EQ(got.headers.count(korvane::utils::kWallClockDeadlineHeader), 0u);
        return korvane::utils::timeLeftOf(got.headers.at(korvane::utils::kTimeLeftHeader)).value_or(-1ms);
    };
    auto sent = Clock::now();
    EXPECT_EQ(client.get("/a").status, 200);
    auto left = timeLeft(server.received().back());
    EXPECT_LE(left, 2000ms);
    // The client worked out the time left somewhere between sent and now, so it can have lost no
    // more than the time elapsed since. If 5ms have passed, at least 1994ms must be named, the
    // last millisecond being room for rounding.
    EXPECT_GE(left, 2000ms - (Clock::now() - sent) - 1ms);

    // A later deadline of the caller's does not stretch the client's time-out.
    EXPECT_EQ(client.post("/b", "{}", {}, Clock::now() + 60s).status, 200);
    EXPECT_LE(timeLeft(server.received().back()), 2000ms);

    // A sooner one is named and ends the exchange: the server's answer comes too late.
    server.respondWith([](const ScriptedHttpServer::Received&) { return ScriptedHttpServer::Answer{200, "late", 1500ms}; });
    sent = Clock::now();
    const RestResponse late = client.post("/c", "{}", {}, sent + 400ms);
    EXPECT_EQ(late.status, 0);
    // The status alone cannot tell a request that went out unanswered from one never sent; the
    // flag does. Compare the request to /d below.
    EXPECT_TRUE(late.sent);
    // 1200ms lies between the caller's 400ms and the server's 1500ms, so passing means that the
    // client did not wait for the answer.
    EXPECT_LT(Clock::now() - sent, 1200ms);
    left = timeLeft(server.received().back());
    EXPECT_LE(left, 400ms);
    EXPECT_GE(left, 300ms);

    // The request to /c is already counted here, since the server records a request before it
    // delays the answer.
    const std::size_t before = server.received().size();
    const RestResponse past = client.post("/d", "{}", {}, Clock::now() - 1ms);
    EXPECT_EQ(past.status, 0);
    EXPECT_FALSE(past.sent);
    // Gives a request sent by mistake time to arrive before the count is compared.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.received().size(), before);
}

TEST(RestClient, NoAnswerIsStatusZeroAndTheNextRequestReconnects) {
    ScriptedHttpServer server;
    // Nothing is expected to listen on port 1, so connecting fails and the exchange ends without
    // any HTTP answer.
    RestClient client("http://127.0.0.1:1", jsonConfig());
    ::testing::internal::CaptureStderr();
    const auto failed = client.get("/api/v1/sensors");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.status, 0);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_NE(log.find("restclient: GET /api/v1/sensors FAILED: "), std::string::npos) << log;

    // The same client object goes on with a new address; the failure before must leave nothing
    // behind that spoils the next request.
    client.setBaseUrl(server.baseUrl());
    server.answer(404, "none");
    const auto missing = client.get("/a");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "none");
    EXPECT_EQ(client.get("/b").status, 200);
    // The bad URL has to be rejected before anything of the old address is given up, as the
    // request after it shows.
    EXPECT_THROW(client.setBaseUrl("http://[bad"), Poco::SyntaxException);
    EXPECT_EQ(client.get("/c").status, 200);  // the previous address stays

    RestClient closing(server.baseUrl(), jsonConfig(false));
    EXPECT_EQ(closing.get("/d").status, 200);
    EXPECT_EQ(closing.get("/e").status, 200);

    // One kept-alive connection carries /a to /c, the 404 included; without keep-alive every
    // request has its own.
    const auto got = server.received();
    // Five, /a to /e: the failed request went to port 1 and never reached this server.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].peer, got[1].peer);
    EXPECT_EQ(got[1].peer, got[2].peer);
    EXPECT_NE(got[3].peer, got[4].peer);
}

TEST(RestClient, ASlowExchangeHoldsUpNoOtherAndANewAddressDoesNotWaitForIt) {
    // The callback names the server it is being passed to. That works because it runs only when a
    // request comes, and none can come before the constructor is done.
    RawHttpStandIn first([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
        if (request.target != "/slow") {
            RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, "fast"));
            return true;
        }
        RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n");
        // 40 bytes at 100ms make the exchange last about 4s, inside the client's 6s but long
        // enough to overlap everything up to the join.
        first.trickle(socket, std::string(40, 'x'), 100ms);
        return true;
    });
    ScriptedHttpServer second;
    RestClient client(first.baseUrl(), RestClientConfig{6000, 1000, true, {}});
    RestResponse slow;
    std::thread trickled([&] { slow = client.get("/slow"); });
    // Without this wait the fast requests could run before the slow one has begun and would prove
    // nothing.
    ASSERT_TRUE(first.waitForRequest("/slow", 2s));
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const auto fast = client.get("/fast");
        EXPECT_EQ(fast.status, 200);
        EXPECT_EQ(fast.body, "fast");
        // Far below the 4s of the slow exchange: a client that ran its exchanges one after another
        // would fail here.
        EXPECT_LT(Clock::now() - start, 500ms);
    }
    // The running exchange finishes against the old address; the next one goes to the new.
    const auto start = Clock::now();
    client.setBaseUrl(second.baseUrl());
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(client.get("/next").status, 200);
    // The thread writes slow, so it must be joined before the result is read. The full body then
    // shows that the change of address did not cut the exchange short.
    trickled.join();
    EXPECT_EQ(slow.status, 200);
    EXPECT_EQ(slow.body, std::string(40, 'x'));
    ASSERT_EQ(second.received().size(), 1u);
    EXPECT_EQ(second.received()[0].target, "/next");
}

// The trickling cases send a byte or chunk every 100ms, so a time-out that starts anew with each
// read would never strike. Only a deadline for the whole exchange ends them at 2s. Left alone,
// each would last longer: the trickled status line belongs to an answer of 39 bytes and takes
// 3.9s, the others about 10s.
TEST(RestClient, EveryExchangeEndsByItsDeadlineWhateverTheServerDoes) {
    using Answer = std::function<bool(RawHttpStandIn&, Poco::Net::StreamSocket&)>;
    const struct Case {
        const char* what;
        Answer answer;
    } cases[] = {
        {"silence after the request", [](RawHttpStandIn& s, Poco::Net::StreamSocket&) { return s.pause(10s); }},
        {"a status line trickled",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             return s.trickle(socket, RawHttpStandIn::answerText(200, "{}"), 100ms);
         }},
        {"a body trickled",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
             return s.trickle(socket, std::string(100, 'x'), 100ms);
         }},
        {"chunks trickled without an end",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             // Each chunk is a size line of 1 and one byte. The closing chunk of size 0 is never
             // sent, so the client cannot take the body as complete.
             for (int i = 0; i < 100; ++i)
                 if (!s.pause(100ms)) return false;
                 else RawHttpStandIn::send(socket, "1\r\nx\r\n");
             return false;
         }},
        {"half a body, then silence on an open connection",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x'));
             return s.pause(10s);
         }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RawHttpStandIn> server;
        // The pointer is declared before it is filled so that the lambda can capture it. It is
        // followed only once a request arrives, after the assignment, as the client gets the
        // address later.
        server = std::make_unique<RawHttpStandIn>(
            [&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request&) { return c.answer(*server, socket); });
        RestClient client(server->baseUrl(), jsonConfig());
        const auto start = Clock::now();
        const auto response = client.get("/api/v1/sensors");
        const auto took = Clock::now() - start;
        EXPECT_EQ(response.status, 0) << c.what;
        EXPECT_FALSE(response.error.empty()) << c.what;
        // The lower bound shows that the client used its time and did not fail early for some
        // other reason.
        EXPECT_GE(took, 1900ms) << c.what;
        EXPECT_LT(took, 2500ms) << c.what;
    }

    // A server that takes the connection and never reads it (a stopped process).
    Poco::Net::ServerSocket stopped(Poco::Net::SocketAddress("127.0.0.1", 0));
    RestClient client("http://127.0.0.1:" + std::to_string(stopped.address().port()), jsonConfig());
    const auto start = Clock::now();
    EXPECT_EQ(client.post("/api/v1/sensors/X/autoRead", std::string(1000, 'x')).status, 0);
    EXPECT_LT(Clock::now() - start, 2500ms);
}

TEST(RestClient, CallersBeyondTheConnectionsInUseWaitNoLongerThanTheirDeadline) {
    std::unique_ptr<RawHttpStandIn> server;
    server = std::make_unique<RawHttpStandIn>(
        [&](Poco::Net::StreamSocket&, const RawHttpStandIn::Request&) { return server->pause(10s); });
    // No request is ever answered, so each connection stays taken until the 1500ms of its exchange
    // are over.
    RestClient client(server->baseUrl(), RestClientConfig{1500, 1000, true, {}});
    std::vector<std::thread> callers;
    // Two more callers than connections. Both vectors have their full size before the threads
    // start, and each thread writes only its own element, so no lock is needed.
    std::vector<RestResponse> answers(kMaxRestConnections + 2);
    std::vector<Clock::duration> took(answers.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        callers.emplace_back([&, i] {
            const auto start = Clock::now();
            answers[i] = client.get("/s" + std::to_string(i));
            took[i] = Clock::now() - start;
        });
    }
    // Before any deadline: as many exchanges under way as there are connections, the others waiting.
    std::this_thread::sleep_for(1000ms);
    // The record shows which exchanges really hold a connection; the two waiting callers have sent
    // nothing yet.
    EXPECT_EQ(server->received().size(), static_cast<size_t>(kMaxRestConnections));
    for (auto& caller : callers) caller.join();
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].status, 0);
        // A caller's time runs from its call, waiting included. If it started only on getting a
        // connection, the last two would need about 3000ms.
        EXPECT_LT(took[i], 2000ms);
    }
}

TEST(RestClient, ACutOrSpoiltConnectionIsDroppedAndTheNextExchangeSucceedsAtOnce) {
    // An incomplete answer must give status 0, never a shortened body: the chunk size 14 is
    // hexadecimal, so 20 bytes are promised and 10 come. In the last two cases the answer itself
    // is complete and counts as 200, but its connection cannot be used again. The stray 500 would
    // otherwise be read as the answer to /next.
    const struct Case {
        const char* what;
        std::string bytes;  // the answer to /cut
        bool thenClose;
        int status;  // of /cut
    } cases[] = {
        {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x'), true, 0},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n14\r\n0123456789", true, 0},
        {"a body cut at the header", "HTTP/1.1 200 OK\r\nContent-Le", true, 0},
        {"stray bytes after the answer", RawHttpStandIn::answerText(200, "{}") + "HTTP/1.1 500 X\r\n\r\n", false, 200},
        {"an answer, then the connection closed", RawHttpStandIn::answerText(200, "{}"), true, 200},
    };
    for (const auto& c : cases) {
        RawHttpStandIn server([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
            if (request.target != "/cut") {
                RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, "{\"sensors\":[]}"));
                return true;
            }
            RawHttpStandIn::send(socket, c.bytes);
            return !c.thenClose;
        });
        RestClient client(server.baseUrl(), jsonConfig());
        EXPECT_EQ(client.get("/first").status, 200) << c.what;
        EXPECT_EQ(client.get("/cut").status, c.status) << c.what;
        // Lets the close or the stray bytes reach the client while the connection is idle, so
        // /next meets a connection already spoilt.
        std::this_thread::sleep_for(50ms);
        const auto start = Clock::now();
        const auto next = client.get("/next");
        EXPECT_LT(Clock::now() - start, 300ms) << c.what;
        EXPECT_EQ(next.status, 200) << c.what << ": " << next.error;
        EXPECT_EQ(next.body, "{\"sensors\":[]}") << c.what;
        const auto got = server.received();
        // Exactly three: a request sent a second time after the broken answer would show up as a
        // fourth.
        ASSERT_EQ(got.size(), 3u) << c.what;
        EXPECT_EQ(got[0].connection, got[1].connection) << c.what;  // kept alive until spoilt
        EXPECT_NE(got[1].connection, got[2].connection) << c.what;
    }
}

// A slow answer leaves the kept-alive connection with a short time-out armed late in its
// exchange; the exchanges after it on the same connection each get their own.
TEST(RestClient, EachExchangeOnAKeptConnectionGetsItsOwnTimeOut) {
    std::unique_ptr<RawHttpStandIn> server;
    server = std::make_unique<RawHttpStandIn>([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
        if (request.target == "/slow") {
            // The header late in the exchange, the body a little later: read with what is left.
            if (!server->pause(1700ms)) return false;
            // The header comes 1700ms into the 2000ms, so the body is read with about 300ms left.
            // It needs only 50ms.
            RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
            if (!server->pause(50ms)) return false;
            RawHttpStandIn::send(socket, "slow");
            return true;
        }
        // 600ms is more than the 300ms left over from /slow and less than a full 2000ms, so /next
        // fails if the old time-out is still armed on the socket.
        if (!server->pause(600ms)) return false;
        RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, "next"));
        return true;
    });
    RestClient client(server->baseUrl(), jsonConfig());
    const auto slow = client.get("/slow");
    EXPECT_EQ(slow.status, 200) << slow.error;
    EXPECT_EQ(slow.body, "slow");
    // The second round checks a connection whose last exchange was an ordinary one.
    for (int i = 0; i < 2; ++i) {
        const auto next = client.get("/next");
        EXPECT_EQ(next.status, 200) << next.error;
        EXPECT_EQ(next.body, "next");
    }
    const auto got = server->received();
    ASSERT_EQ(got.size(), 3u);
    // Without the same connection the test would show nothing, as a new socket carries no old
    // time-out.
    EXPECT_EQ(got[0].connection, got[1].connection);
    EXPECT_EQ(got[1].connection, got[2].connection);
}

// A shutdown gives the running exchanges and the ones to come its grace, then ends them all,
// those waiting for a connection included; after it every exchange fails at once.
TEST(RestClient, AShutdownEndsEveryExchangeWithinItsGrace) {
    std::unique_ptr<RawHttpStandIn> server;
    server = std::make_unique<RawHttpStandIn>([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
        if (request.target != "/silent") {
            RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, "quick"));
            return true;
        }
        return server->pause(20s);
    });
    // With 10s of its own, no exchange can end by its time-out inside the bounds below; only the
    // shutdown can do it.
    RestClient client(server->baseUrl(), RestClientConfig{10000, 1000, true, {}});
    std::vector<std::thread> callers;
    std::vector<RestResponse> answers(kMaxRestConnections + 2);
    for (size_t i = 0; i < answers.size(); ++i) callers.emplace_back([&, i] { answers[i] = client.get("/silent"); });
    ASSERT_TRUE(server->waitForRequest("/silent", 2s));
    // The wait above is over with the first request; this gives the other callers time to take a
    // connection or begin waiting for one.
    std::this_thread::sleep_for(300ms);
    const auto start = Clock::now();
    client.shutdown(800ms);
    // The call only sets the end and returns; the grace runs on while the callers are still
    // blocked.
    EXPECT_LT(Clock::now() - start, 50ms);
    for (auto& caller : callers) caller.join();
    const auto ended = Clock::now() - start;
    // Measured from before the shutdown: about 800ms, so the exchanges were neither cut off at
    // once nor left to their 10s.
    EXPECT_GE(ended, 700ms);
    EXPECT_LT(ended, 1300ms);
    // Two of these answers belong to callers that never got a connection; they too must carry an
    // error text.
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.error.empty());
    }
    const auto after = Clock::now();
    const auto refused = client.get("/quick");
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error.find("shut down"), std::string::npos) << refused.error;
    EXPECT_LT(Clock::now() - after, 50ms);

    // Within the grace a healthy answer still comes.
    RestClient stopping(server->baseUrl(), RestClientConfig{10000, 1000, true, {}});
    // A new client, as the first one is past its grace. The request below starts when the 500ms
    // are already running.
    stopping.shutdown(500ms);
    const auto quick = stopping.get("/quick");
    EXPECT_EQ(quick.status, 200) << quick.error;
    EXPECT_EQ(quick.body, "quick");
}

// The routine exchanges of a poll every quarter second: a line for the first, for each change of
// outcome and for a slow one, and one a minute otherwise.
TEST(RoutineExchangeLog, LogsChangesAndOneLineAMinuteOfTheRoutine) {
    RoutineExchangeLog log;
    // The times are made up and passed in, so more than a minute is covered without sleeping.
    const auto t0 = RoutineExchangeLog::Clock::time_point{} + std::chrono::hours(1);
    const std::string live = "/api/v1/sensors/P1/livedata";
    struct Step {
        const char* what;
        std::chrono::milliseconds at;
        bool failed;  // the exchange failed (or was not answered 2xx)
        const char* path;
        int status;
        long long elapsedMs;
        bool logged;
    } steps[] = {
        {"the first", 0ms, false, live.c_str(), 200, 3, true},
        {"the same again", 250ms, false, live.c_str(), 200, 3, false},
        {"another path", 300ms, false, "/api/v1/sensors", 200, 3, true},
        {"a slow one", 500ms, false, live.c_str(), 200, 1500, true},
        {"routine again", 750ms, false, live.c_str(), 200, 3, false},
        {"another 2xx status", 1000ms, false, live.c_str(), 204, 3, true},
        {"routine after a minute", 61000ms, false, live.c_str(), 204, 3, true},
        {"a failure", 61250ms, true, live.c_str(), 0, 0, false},
        {"the answer after it", 61500ms, false, live.c_str(), 204, 3, true},
        {"routine once more", 61750ms, false, live.c_str(), 204, 3, false},
    };
    // Outcomes are kept apart by method and path, so the line for another path does not disturb
    // the live one. The slow line at 500ms is no change of outcome either: the ordinary answer at
    // 750ms stays silent. The 204 at 1000ms is logged as a new status, and the next line comes at
    // 61000ms, exactly a minute later. After the failure the answer at 61500ms is logged again,
    // only half a second after the last line.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.failed) {
            // A failure only marks the path, so that its next answer counts as a change; there is
            // no result to compare with the step's logged value.
            log.failed("GET", s.path);
            continue;
        }
        EXPECT_EQ(log.answered("GET", s.path, s.status, s.elapsedMs, t0 + s.at), s.logged);
    }
    EXPECT_TRUE(log.answered("POST", live, 204, 3, t0 + 61800ms));  // a method of its own
}
