#include <gtest/gtest.h>

#include "EchoUpstream.h"
#include "LoopThread.h"
#include "TestKeys.h"
#include "gateway/SensorProxyController.h"

#include <rapidjson/document.h>

#include <future>
#include <memory>

using namespace korvane;
using namespace korvane::restkit::test;
using namespace std::chrono_literals;
using jwt::test::KeyPair;

namespace {

// A sensor proxy serving on an event loop, as the gateway's loops serve the sensor reads.
class SensorProxyOnLoop : public ::testing::Test, public LoopThread {
protected:
    // The requests started at once on the loop, and their responses.
    std::vector<restkit::Response> forward(const gateway::TokenProxyController& proxy,
                                           const std::vector<std::string>& paths, const std::string& authorization) {
        std::vector<std::promise<restkit::Response>> answers(paths.size());
        onLoop([&] {
            for (std::size_t i = 0; i < paths.size(); ++i) {
                restkit::Request request;
                request.method = "GET";
                request.path = paths[i];
                if (!authorization.empty()) request.headers.set("Authorization", authorization);
                proxy.forwardOnLoop(std::move(request), std::chrono::steady_clock::now(), events(), upstream(),
                                    [&answers, i](restkit::Response& response) { answers[i].set_value(response); });
            }
        });
        std::vector<restkit::Response> responses;
        for (auto& answer : answers) responses.push_back(answer.get_future().get());
        return responses;
    }
    std::string bearer(const std::string& subject) const { return "Bearer " + service->issue(subject, {"operator"}).token; }
    static std::string error(const restkit::Response& response) {
        rapidjson::Document parsed;
        if (parsed.Parse(response.body.c_str()).HasParseError() || !parsed.HasMember("error")) return "";
        return std::string(parsed["error"].GetString()) + ": " + parsed["detail"].GetString();
    }

    KeyPair keys;
    std::shared_ptr<const jwt::JwtService> service = std::make_shared<jwt::JwtService>(keys.options());
    EchoUpstream sensorManager;
};

// A caller without a subject is refused before anything goes upstream; one with a token is
// forwarded with its identity, and a live-data answer gets the time of its reading.
TEST_F(SensorProxyOnLoop, TokensAndAnswersAreThoseOfTheBlockingPath) {
    sensorManager.answerJson("/S1/livedata", R"({"MeasureInfo":{"measuredAtMs":1000,"answeredAtMs":1500}})");
    const gateway::SensorProxyController proxy(sensorManager.url(), 2000, service);
    const restkit::Response refused = forward(proxy, {"/api/v1/sensors"}, "")[0];
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body, "{\"error\":\"unauthorized\"}");
    EXPECT_TRUE(sensorManager.seen().empty());

    const restkit::Response live = forward(proxy, {"/api/v1/sensors/S1/livedata"}, bearer("u-1"))[0];
    EXPECT_EQ(live.status, 200);
    rapidjson::Document parsed;
    ASSERT_FALSE(parsed.Parse(live.body.c_str()).HasParseError()) << live.body;
    EXPECT_EQ(parsed["MeasureInfo"]["ageMs"].GetInt64(), 500);
    EXPECT_TRUE(parsed["MeasureInfo"]["measuredAt"].IsString());
    ASSERT_EQ(sensorManager.seen().size(), 1u);
    EXPECT_EQ(sensorManager.seen()[0].headers.get("X-User-Id"), "u-1");
}

// The slots bound the exchanges under way from a loop as from the workers: readers of one
// sensor beyond its share wait for their turn and are all answered; a sensor that holds its
// answers past the time-out gives 504 to the reads it was sent and 503 "upstream_busy" to those
// that found no slot, and what it holds stays held until it answers.
TEST_F(SensorProxyOnLoop, ReadsTakeTheirSlotsByCallsAndEndAtTheirTimeOut) {
    auto slots = std::make_shared<gateway::UpstreamSlots>(gateway::UpstreamSlots::Settings{2, 0, 16});
    sensorManager.answerJson("/S1/settings", "{}", 100ms);
    const gateway::SensorProxyController proxy(sensorManager.url(), 2000, service, slots);
    const std::vector<std::string> reads(8, "/api/v1/sensors/S1/settings");
    const auto at = std::chrono::steady_clock::now();
    for (const restkit::Response& response : forward(proxy, reads, bearer("u-1")))
        EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_GE(std::chrono::steady_clock::now() - at, 400ms);  // two at a time
    EXPECT_EQ(sensorManager.mostAtOnce(), 2);

    sensorManager.answerJson("/S2/settings", "{}", 1500ms);
    const gateway::SensorProxyController hurried(sensorManager.url(), 300, service, slots);
    const std::vector<restkit::Response> held = forward(hurried, std::vector<std::string>(3, "/api/v1/sensors/S2/settings"), bearer("u-1"));
    int timedOut = 0, busy = 0;
    for (const restkit::Response& response : held) {
        if (response.status == 504) ++timedOut;
        if (response.status == 503 && error(response).rfind("upstream_busy: No exchange with the sensor manager came free", 0) == 0)
            ++busy;
    }
    EXPECT_EQ(timedOut, 2);
    EXPECT_EQ(busy, 1);
    const restkit::Response whileHeld = forward(hurried, {"/api/v1/sensors/S3/settings"}, bearer("u-1"))[0];
    EXPECT_EQ(whileHeld.status, 503) << whileHeld.body;  // both slots still held by the given-up reads
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(forward(hurried, {"/api/v1/sensors/S3/settings"}, bearer("u-1"))[0].status, 200);
}

}  // namespace
