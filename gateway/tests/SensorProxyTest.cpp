#include <gtest/gtest.h>

#include "CannedUpstream.h"
#include "EchoUpstream.h"
#include "KitServer.h"
#include "TestKeys.h"
#include "gateway/SensorProxyController.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <rapidjson/document.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

using namespace korvane;
using namespace korvane::restkit::test;
using jwt::test::KeyPair;

namespace {

class SensorProxy : public ::testing::Test {
protected:
    template <class Controller>
    restkit::RouteDef proxyRoute(const std::string& path, const std::string& baseUrl, int32_t timeoutMs = 2000) {
        return {restkit::HttpMethod::Get, path,
                [=, service = service] { return std::make_unique<Controller>(baseUrl, timeoutMs, service); }, {}};
    }
    std::string bearer(const std::string& subject, const std::vector<std::string>& roles) const {
        return "Bearer " + service->issue(subject, roles).token;
    }

    KeyPair keys;
    std::shared_ptr<const jwt::JwtService> service = std::make_shared<jwt::JwtService>(keys.options());
    EchoUpstream upstream;
};

TEST_F(SensorProxy, TheTokensIdentityTravelsUpstreamInBothControllers) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url()),
                       proxyRoute<gateway::WirelessSensorProxyController>("/api/v1/wireless-sensors{*}", upstream.url())});
    const std::string rolesless =
        "Bearer " + jwt::test::pocoToken(keys.privateKey, "{\"sub\":\"u-3\",\"iss\":\"korvane-gateway\",\"aud\":"
                                                          "\"korvane-clients\",\"exp\":" +
                                                              std::to_string(std::time(nullptr) + 300) + "}");
    struct Case {
        const char* target;
        std::string authorization;
        std::string user, roles;
    };
    const std::vector<Case> cases = {
        {"/api/v1/sensors/3?x=1", bearer("u-1", {"admin", "operator"}), "u-1", "admin,operator"},
        {"/api/v1/wireless-sensors", bearer("u-2", {"operator"}), "u-2", "operator"},
        {"/api/v1/sensors", rolesless, "u-3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The time a write has left is the sensor manager's callers' to say, not a client's.
        const Answer answer = gateway.send("GET", c.target, "",
                                           {{"Authorization", c.authorization},
                                            {"X-User-Id", "forged"},
                                            {"Korvane-Deadline", "2027-01-04T05:00:00.000Z"},
                                            {"korvane-time-left", "60000"}});
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, std::string("upstream saw ") + c.target);
        const auto seen = upstream.seen().back();
        EXPECT_FALSE(seen.headers.has("Korvane-Deadline"));
        EXPECT_FALSE(seen.headers.has("Korvane-Time-Left"));
        EXPECT_EQ(seen.headers.get("X-User-Id", ""), c.user);
        EXPECT_EQ(seen.headers.get("X-User-Roles", "absent"), c.roles);
        EXPECT_EQ(seen.headers.get("Authorization", ""), c.authorization);
    }
    EXPECT_EQ(gateway.send("GET", "/api/v1/sensors/missing", "", {{"Authorization", bearer("u-1", {})}}).status, 404);
}

TEST_F(SensorProxy, NoSubjectNoForwarding) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url()),
                       proxyRoute<gateway::SensorProxyController>("/unknown", "")});
    const KeyPair other;
    for (const std::vector<std::pair<std::string, std::string>>& headers :
         {std::vector<std::pair<std::string, std::string>>{},
          {{"Authorization", bearer("", {"admin"})}},
          {{"Authorization", "Bearer " + jwt::JwtService(other.options()).issue("u-1", {}).token}}}) {
        const Answer answer = gateway.send("GET", "/api/v1/sensors", "", headers);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.body, "{\"error\":\"unauthorized\"}");
    }
    EXPECT_TRUE(upstream.seen().empty());
    const Answer unknown = gateway.send("GET", "/unknown", "", {{"Authorization", bearer("u-1", {})}});
    EXPECT_EQ(unknown.status, 500);
}

// Outside programs get the time of the reading as a date with its zone and as an age; the
// sensor manager's own clock stays beside it.
TEST_F(SensorProxy, LiveDataTellTheTimeOfTheReading) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url())});
    const auto liveData = [](const std::string& times) {
        return R"({"payloadType":"sensorLiveData","MeasureInfo":{"slot":"A","sensor":{"type":"pH"})" + times +
               R"(},"parameters":[{"name":"pH","modes":[{"name":"pH","units":["pH"],"values":[7.123]}]}]})";
    };
    upstream.answerJson("/P1/livedata", liveData(R"(,"measuredAtMs":2047311,"answeredAtMs":2047611)"));
    upstream.answerJson("/P2/livedata", liveData(R"(,"measuredAtMs":2047311)"));
    upstream.answerJson("/P3/livedata", liveData(R"(,"measuredAtMs":2047911,"answeredAtMs":2047611)"));
    upstream.answerJson("/P4/livedata", liveData(R"(,"measuredAtMs":1,"answeredAtMs":9223372036854775807)"));
    const auto before = std::chrono::system_clock::now();
    const Answer answer = gateway.send("GET", "/api/v1/sensors/P1/livedata", "", {{"Authorization", bearer("u-1", {})}});
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(answer.status, 200);
    rapidjson::Document document;
    ASSERT_FALSE(document.Parse(answer.body.c_str()).HasParseError()) << answer.body;
    const auto& info = document["MeasureInfo"];
    EXPECT_EQ(info["measuredAtMs"].GetInt64(), 2047311);
    EXPECT_EQ(info["answeredAtMs"].GetInt64(), 2047611);
    EXPECT_EQ(document["parameters"][0]["modes"][0]["values"][0].GetDouble(), 7.123);
    const int64_t age = info["ageMs"].GetInt64();
    EXPECT_GE(age, 300);
    EXPECT_LT(age, 300 + std::chrono::duration_cast<std::chrono::milliseconds>(after - before).count() + 1);
    // An ISO 8601 date and time in UTC, 300 ms and the exchange before the answer.
    const std::string text = info["measuredAt"].GetString();
    int tzd = 0;
    const Poco::DateTime measuredAt = Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FRAC_FORMAT, text, tzd);
    EXPECT_EQ(text.back(), 'Z');
    EXPECT_EQ(tzd, 0);
    const auto epochMs = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    const int64_t readAtMs = measuredAt.timestamp().epochMicroseconds() / 1000;
    EXPECT_GE(readAtMs, epochMs(before) - 300 - 1);
    EXPECT_LE(readAtMs, epochMs(after) - 300);

    // Without the time of the answer, read after it, or older than any date: no time the caller could trust.
    for (const char* id : {"P2", "P3", "P4"}) {
        const Answer other =
            gateway.send("GET", std::string("/api/v1/sensors/") + id + "/livedata", "", {{"Authorization", bearer("u-1", {})}});
        rapidjson::Document parsed;
        ASSERT_FALSE(parsed.Parse(other.body.c_str()).HasParseError()) << other.body;
        EXPECT_TRUE(parsed["MeasureInfo"]["measuredAt"].IsNull()) << id;
        EXPECT_TRUE(parsed["MeasureInfo"]["ageMs"].IsNull()) << id;
    }
    // Other answers pass as they came.
    EXPECT_EQ(gateway.send("GET", "/api/v1/sensors/P1", "", {{"Authorization", bearer("u-1", {})}}).body,
              "upstream saw /api/v1/sensors/P1");
}

// A sensor manager that took its time: the age it gives at its answer holds the wait, which the
// gateway does not count again; the date is the answer's less that age.
TEST_F(SensorProxy, AStalledAnswerKeepsTheAgeTheSensorManagerGives) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url())});
    const std::string document = R"({"MeasureInfo":{"measuredAtMs":2047311,"answeredAtMs":2047611},"parameters":[]})";
    upstream.answerJson("/P1/livedata", document);
    upstream.answerJson("/P2/livedata", document, std::chrono::milliseconds(1500));
    const auto read = [&](const char* id) {
        const Answer answer = gateway.send("GET", std::string("/api/v1/sensors/") + id + "/livedata", "",
                                           {{"Authorization", bearer("u-1", {})}});
        rapidjson::Document parsed;
        parsed.Parse(answer.body.c_str());
        EXPECT_EQ(answer.status, 200) << answer.body;
        const auto& info = parsed["MeasureInfo"];
        int tzd = 0;
        const Poco::DateTime at =
            Poco::DateTimeParser::parse(Poco::DateTimeFormat::ISO8601_FRAC_FORMAT, info["measuredAt"].GetString(), tzd);
        return std::make_pair(info["ageMs"].GetInt64(), at.timestamp().epochMicroseconds() / 1000);
    };
    const auto prompt = read("P1");
    const auto stalled = read("P2");
    for (const auto& [age, readAt] : {prompt, stalled}) {
        EXPECT_GE(age, 300);
        EXPECT_LT(age, 300 + 200);
    }
    // The second answer came 1.5 s later with the same age: a date 1.5 s later.
    EXPECT_GE(stalled.second - prompt.second, 1500 - 200);
    EXPECT_LE(stalled.second - prompt.second, 1500 + 400);
}

// A sensor manager that is stopped or does not answer within the time-out: the caller is told so,
// with the standard reason in the status line and the reason in the body.
TEST_F(SensorProxy, ASensorManagerThatDoesNotAnswerIsSaidSo) {
    upstream.answerJson("/P1/livedata", R"({"MeasureInfo":{}})", std::chrono::milliseconds(2600));
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url()),
                       proxyRoute<gateway::WirelessSensorProxyController>(
                           "/api/v1/wireless-sensors{*}", "http://127.0.0.1:" + std::to_string(freePort()))});
    struct Case {
        const char* target;
        int status;
        const char* reason;
        const char* error;
        const char* detail;
    } cases[] = {
        {"/api/v1/wireless-sensors", 503, "Service Unavailable", "upstream_unavailable",
         "The sensor manager did not answer: "},
        {"/api/v1/sensors/P1/livedata", 504, "Gateway Time-Out", "upstream_timeout",
         "The sensor manager did not answer within 2000 ms."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer answer = gateway.send("GET", c.target, "", {{"Authorization", bearer("u-1", {})}});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.head.getReason(), c.reason);
        EXPECT_EQ(answer.header("Content-Type"), "application/json");
        rapidjson::Document parsed;
        ASSERT_FALSE(parsed.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        EXPECT_STREQ(parsed["error"].GetString(), c.error);
        EXPECT_EQ(std::string(parsed["detail"].GetString()).rfind(c.detail, 0), 0u) << answer.body;
    }
}

// Connect, request, head and body together end within the time-out, however slowly the sensor
// manager answers, and the text says which part of the answer had not come. A request is sent
// again only over a new connection when the kept-alive one it went out on had been closed:
// never after a time-out, nor once its answer had begun.
TEST_F(SensorProxy, EveryExchangeEndsWithinItsTimeOutAndSaysWhatHadNotCome) {
    using Canned = CannedUpstream::Canned;
    const std::chrono::milliseconds every(150);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    CannedUpstream upstream({
        {"/api/v1/sensors/plain", {head + "Content-Length: 2\r\n\r\n{}"}},
        {"/api/v1/sensors/head", {head + "Content-Length: 2\r\n\r\n{}", false, 4, every}},
        {"/api/v1/sensors/body", {head + "Content-Length: 40\r\n\r\n" + std::string(40, ' '), false, head.size() + 22, every}},
        {"/api/v1/sensors/chunks",
         {head + "Transfer-Encoding: chunked\r\n\r\n28\r\n" + std::string(40, ' ') + "\r\n0\r\n\r\n", false,
          head.size() + 34, every}},
        {"/api/v1/sensors/held", {"", false, std::string::npos, {}, true}},
    });
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url(), 1000)});
    const auto read = [&](const std::string& target) {
        return gateway.send("GET", target, "", {{"Authorization", bearer("u-1", {})}});
    };
    const std::string noAnswer = "The sensor manager did not answer within 1000 ms.";
    const std::string partAnswer = "The sensor manager did not send its whole answer within 1000 ms.";
    struct Case {
        const char* target;
        std::string detail;
    };
    const Case cases[] = {
        {"/api/v1/sensors/head", noAnswer},
        {"/api/v1/sensors/body", partAnswer},
        {"/api/v1/sensors/chunks", partAnswer},
        {"/api/v1/sensors/held", noAnswer},  // after the plain read, over its kept-alive connection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(read("/api/v1/sensors/plain").status, 200);
        const int connections = upstream.connections();
        const auto started = std::chrono::steady_clock::now();
        const Answer answer = read(c.target);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(answer.status, 504);
        rapidjson::Document parsed;
        ASSERT_FALSE(parsed.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        EXPECT_STREQ(parsed["error"].GetString(), "upstream_timeout");
        EXPECT_EQ(parsed["detail"].GetString(), c.detail);
        EXPECT_GE(took, std::chrono::milliseconds(1000));
        EXPECT_LT(took, std::chrono::milliseconds(1000 + 300));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a request sent again would have come
        EXPECT_EQ(upstream.requests(c.target), 1);
        EXPECT_EQ(upstream.connections(), connections);
    }

    // A sensor manager that went away while its connection was kept: the read goes out once more,
    // over a new connection, and is told at once that nothing answers.
    auto gone = std::make_unique<CannedUpstream>(std::map<std::string, Canned>{{"/api/v1/sensors/plain", {head + "Content-Length: 2\r\n\r\n{}"}}});
    KitServer beforeGone({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", gone->url(), 1000)});
    const auto bearerHeader = std::vector<std::pair<std::string, std::string>>{{"Authorization", bearer("u-1", {})}};
    ASSERT_EQ(beforeGone.send("GET", "/api/v1/sensors/plain", "", bearerHeader).status, 200);
    gone.reset();
    const auto started = std::chrono::steady_clock::now();
    const Answer answer = beforeGone.send("GET", "/api/v1/sensors/plain", "", bearerHeader);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(answer.status, 503);
    EXPECT_NE(answer.body.find("\"upstream_unavailable\""), std::string::npos) << answer.body;
}

// Each caller gets the answer to its own request: a kept-alive connection on which the sensor
// manager sent bytes nobody asked for is closed, interim answers are skipped, and a 101 to a
// request that asked for no upgrade is a malformed answer.
TEST_F(SensorProxy, EachCallerGetsTheAnswerToItsOwnRequest) {
    const auto answer = [](const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    CannedUpstream::Canned stray{answer("first")};
    stray.afterwards = answer("stray");
    stray.pause = std::chrono::milliseconds(100);
    CannedUpstream upstream({
        {"/api/v1/sensors/stray", stray},
        {"/api/v1/sensors/plain", {answer("plain")}},
        {"/api/v1/sensors/hints", {"HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" + answer("hints")}},
        {"/api/v1/sensors/switch", {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n" + answer("switch")}},
    });
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url(), 3000)});
    const auto read = [&](const std::string& name) {
        return gateway.send("GET", "/api/v1/sensors/" + name, "", {{"Authorization", bearer("u-1", {})}});
    };
    EXPECT_EQ(read("stray").body, "first");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the stray answer has come
    for (const char* name : {"plain", "plain", "hints", "plain"}) {
        SCOPED_TRACE(name);
        const Answer own = read(name);
        EXPECT_EQ(own.status, 200);
        EXPECT_EQ(own.body, name);
    }
    EXPECT_EQ(upstream.connections(), 2);  // the one with the stray answer was closed
    const Answer switched = read("switch");
    EXPECT_EQ(switched.status, 502);
    EXPECT_NE(switched.body.find("101"), std::string::npos) << switched.body;
    EXPECT_EQ(read("plain").body, "plain");
}

// A malformed, cut-off or oversized answer is told as such, with its reason, and the connection
// it came on carries no other.
TEST_F(SensorProxy, AMalformedAnswerIsABadGatewayWithItsReason) {
    using Canned = CannedUpstream::Canned;
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    CannedUpstream upstream({
        {"/api/v1/sensors/plain", {ok}},
        {"/api/v1/sensors/short-status", {"HTTP/1.1 20 OK\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/high-status", {"HTTP/1.1 999 Odd\r\nContent-Length: 2\r\n\r\nok"}},
        {"/api/v1/sensors/two-lengths", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nok..."}},
        {"/api/v1/sensors/cut-head", Canned{"HTTP/1.1 200 OK\r\nContent-Ty", true}},
        {"/api/v1/sensors/oversized", {"HTTP/1.1 200 OK\r\nContent-Length: 8388609\r\n\r\n"}},
    });
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url(), 3000)});
    const auto read = [&](const std::string& name) {
        return gateway.send("GET", "/api/v1/sensors/" + name, "", {{"Authorization", bearer("u-1", {})}});
    };
    const std::pair<const char*, const char*> cases[] = {
        {"short-status", "invalid status line"},
        {"high-status", "invalid status line"},
        {"two-lengths", "Content-Length fields of the upstream's answer disagree"},
        {"cut-head", "cut off in its head"},
        {"oversized", "longer than 8388608 bytes"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read("plain").status, 200);
        const Answer answer = read(name);
        EXPECT_EQ(answer.status, 502);
        EXPECT_EQ(answer.head.getReason(), "Bad Gateway");
        rapidjson::Document parsed;
        ASSERT_FALSE(parsed.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        EXPECT_STREQ(parsed["error"].GetString(), "upstream_malformed");
        const std::string detail = parsed["detail"].GetString();
        EXPECT_EQ(detail.rfind("The sensor manager sent a malformed answer: ", 0), 0u) << detail;
        EXPECT_NE(detail.find(reason), std::string::npos) << detail;
    }
    EXPECT_EQ(read("plain").body, "ok");
    EXPECT_EQ(upstream.connections(), 1 + 5);  // each malformed answer's connection was closed
}

// An answer framed oddly goes on whole with the length of what is sent, or is refused at once
// with its reason: chunks beside a length that would cut them or outlast them, a length that is
// not digits alone, a coding other than chunks.
TEST_F(SensorProxy, AnOddlyFramedAnswerGoesOnWholeWithItsOwnLengthOrIsRefusedAtOnce) {
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string chunks = "5\r\n\"answ\r\n8\r\ner body\"\r\n0\r\n\r\n";
    CannedUpstream upstream({
        {"/api/v1/sensors/short", {chunkedHead + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n" + chunks}},
        {"/api/v1/sensors/long", {chunkedHead + "Content-Length: 500\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks}},
        {"/api/v1/sensors/signed", {"HTTP/1.1 200 OK\r\nContent-Length: +2\r\n\r\nok"}},
        {"/api/v1/sensors/gzip", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + chunks}},
    });
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url(), 5000)});
    struct Case {
        const char* name;
        int status;
        const char* body;    // the whole body, of a 200
        const char* reason;  // in the detail, of a 502
    };
    const Case cases[] = {
        {"short", 200, "\"answer body\"", ""},
        {"long", 200, "\"answer body\"", ""},
        {"signed", 502, "", "invalid Content-Length '+2'"},
        {"gzip", 502, "", "transfer coding 'gzip, chunked'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = std::chrono::steady_clock::now();
        const Answer answer =
            gateway.send("GET", std::string("/api/v1/sensors/") + c.name, "", {{"Authorization", bearer("u-1", {})}});
        EXPECT_LT(std::chrono::steady_clock::now() - at, std::chrono::seconds(1));
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status == 200) {
            EXPECT_EQ(answer.body, c.body);
            EXPECT_EQ(answer.head.getContentLength64(), static_cast<Poco::Int64>(answer.body.size()));
            EXPECT_FALSE(answer.head.getChunkedTransferEncoding());
            continue;
        }
        rapidjson::Document parsed;
        ASSERT_FALSE(parsed.Parse(answer.body.c_str()).HasParseError()) << answer.body;
        EXPECT_STREQ(parsed["error"].GetString(), "upstream_malformed");
        EXPECT_NE(std::string(parsed["detail"].GetString()).find(c.reason), std::string::npos) << answer.body;
    }
}

}  // namespace
