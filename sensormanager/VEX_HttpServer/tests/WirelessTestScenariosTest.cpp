#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"

using namespace korvane::testing;

TEST_F(HttpApiTest, WirelessTestScenarios) {
    // Unknown names, also in other letter case, give an empty object at once.
    for (const char* name : {"nothing", "ConnectNewOne"}) {
        const auto reply = get(std::string("wireless-sensors/tests/") + name);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "application/json; charset=UTF-8");
        EXPECT_EQ(reply.body, "{}");
    }
    auto reply = get("wireless-sensors/tests/disconnectOne");
    EXPECT_EQ(reply.body, "{\n    \"error\": \"No subinstances available\"\n}");

    manager->adapters["F-1"] = std::make_shared<FakeSensorManager>();
    reply = get("wireless-sensors/tests/disconnectOne");
    EXPECT_EQ(reply.body, "{\n    \"error\": \"No disconnectable sensor\"\n}");

    manager->wireless["2001-W1"] = {};
    reply = get("wireless-sensors/tests/connectNewOne");
    EXPECT_EQ(reply.body,
              "{\n    \"sensor_before_connection\": {\n        \"uuid\": \"2001-W1\",\n        \"desired\": \"connected\",\n"
              "        \"actual\": \"connected\"\n    },\n    \"sensor_after_connection\": {\n        \"uuid\": \"2001-W1\",\n"
              "        \"desired\": \"connected\",\n        \"actual\": \"connected\"\n    }\n}");

    // Once disconnected the sensor object is gone: both snapshots become errors.
    reply = get("wireless-sensors/tests/disconnectOne");
    EXPECT_EQ(reply.body, "{\n    \"error\": \"Failed to get sensor_before_disconnection details\",\n"
                          "    \"error\": \"Failed to get sensor_after_disconnection details\"\n}");
    EXPECT_EQ(manager->disconnects, std::vector<std::string>{"2001-W1"});
}
