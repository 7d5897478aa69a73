/*
 * Runs the scenario routes under wireless-sensors/tests, which carry out a connection,
 * disconnection or adapter removal and return snapshots of the sensor taken on the way. Failures
 * are reported as "error" members in a reply whose status stays 200. A scenario request blocks
 * until its steps are done or time out, so the removal test needs a second thread to change the
 * manager meanwhile. The timeout test really waits for the ten seconds.
 */
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"

#include <thread>

using namespace std::chrono_literals;

using namespace korvane::testing;

// The steps build on each other: first no adapter, then an adapter without sensors, then a sensor
// to connect, and last that same sensor to disconnect.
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
    // Both snapshots say "connected" because the first is taken after the request has gone out and
    // this manager completes it at once.
    EXPECT_EQ(reply.body,
              "{\n    \"sensor_before_connection\": {\n        \"uuid\": \"2001-W1\",\n        \"desired\": \"connected\",\n"
              "        \"actual\": \"connected\"\n    },\n    \"sensor_after_connection\": {\n        \"uuid\": \"2001-W1\",\n"
              "        \"desired\": \"connected\",\n        \"actual\": \"connected\"\n    }\n}");

    // Once disconnected the sensor object is gone: both snapshots become errors.
    reply = get("wireless-sensors/tests/disconnectOne");
    // Compared as text because the object holds the key "error" twice, and a lookup by name in the
    // parsed document would reach only one of them.
    EXPECT_EQ(reply.body, "{\n    \"error\": \"Failed to get sensor_before_disconnection details\",\n"
                          "    \"error\": \"Failed to get sensor_after_disconnection details\"\n}");
    EXPECT_EQ(manager->disconnects, std::vector<std::string>{"2001-W1"});
}

TEST_F(HttpApiTest, WirelessAdapterRemovalScenario) {
    manager->adapters["F-1"] = std::make_shared<FakeSensorManager>();
    manager->wireless["2001-W1"] = {};
    // The adapter is unplugged a moment after the connection is up; the sensor leaves the list.
    std::thread unplug([this] {
        // Waits at most 100 times 20 ms, about 2 seconds, so the thread ends even if the
        // connection never comes up.
        for (int i = 0; i < 100 && manager->GetConnectionState("2001-W1") != kWirelessConnected; ++i)
            std::this_thread::sleep_for(20ms);
        // Leaves the scenario time to take its sensor_after_connection snapshot. Changing the
        // state at once could make that snapshot show "disconnecting".
        std::this_thread::sleep_for(300ms);
        // The request is being served while this thread edits the maps, so adapter and sensor
        // state change together under the manager's mutex.
        std::lock_guard<std::recursive_mutex> lock(manager->mutex);
        manager->adapters.clear();
        manager->wireless["2001-W1"].state = kWirelessDisconnecting;
        manager->wireless["2001-W1"].desired = false;
    });
    const auto reply = get("wireless-sensors/tests/removalOfAdapter");
    // Joined before the first ASSERT, which may return early; destroying a thread that is still
    // joinable ends the program.
    unplug.join();
    RequestDocument doc(reply.body);
    const auto& root = doc.Root();
    ASSERT_TRUE(root.IsObject()) << reply.body;
    EXPECT_EQ(manager->startScanCalls, 1);
    EXPECT_STREQ(root["sensor_after_connection"]["actual"].GetString(), "connected");
    EXPECT_STREQ(root["sensor_after_adapter_removed"]["actual"].GetString(), "disconnecting");
    // Still in the wireless list: no error member.
    EXPECT_FALSE(root.HasMember("error")) << reply.body;
    // Collects the names in document order, so the check covers the order of the three snapshots
    // and rules out extra members.
    std::vector<std::string> keys;
    for (const auto& m : root.GetObject()) keys.push_back(m.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"sensor_before_connection", "sensor_after_connection",
                                              "sensor_after_adapter_removed"}));
}

TEST_F(HttpApiTest, WirelessConnectionThatNeverCompletesTimesOut) {
    manager->adapters["F-1"] = std::make_shared<FakeSensorManager>();
    manager->wireless["2001-W1"] = {};
    manager->completeAtOnce = false;  // stays "connecting", so no sensor object either
    // The steady clock is not moved by changes of the system time. Only the lower bound is tested,
    // so a slow machine does not fail the test.
    const auto start = std::chrono::steady_clock::now();
    const auto reply = get("wireless-sensors/tests/connectNewOne");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "{\n    \"error\": \"Failed to get sensor_before_connection details\",\n"
                          "    \"error\": \"Failed to connect to sensor within 10 seconds\"\n}");
}
