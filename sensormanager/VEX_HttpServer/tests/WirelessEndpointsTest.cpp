/*
 * Exercises the wireless-sensors routes: status, scan start, and connecting or disconnecting one
 * sensor or a list. Each test fills the manager's wireless and adapters maps, sets switches such
 * as completeAtOnce, refuseConnect or startScanOk, sends requests and compares the replies. Where
 * a request must have no effect, the manager's records of calls (startScanCalls, connects,
 * disconnects) are checked as well. The single-sensor and list routes report a refused connection
 * differently, and both forms are pinned down here.
 */
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"

#include <Poco/Net/HTTPResponse.h>

using namespace korvane::testing;


// Compares the sensor and adapter arrays as compact text, so member order and spelling count too.
// A default entry shows up as eType 2, unconnected and disconnected, with an empty abortReason.
TEST_F(HttpApiTest, WirelessStatusWithScanSensorsAndAdapters) {
    manager->scanActive = true;
    manager->scanSeconds = 12;
    manager->scanId = "uuid-1";
    manager->wireless["2001-W1"] = {};
    // Wanted connection and actual state are independent: this sensor is still desired as
    // connected although its attempt was aborted, and the reply has to show both, with the reason.
    manager->wireless["2001-W2"] = {"LYR-SIM", "W2", 9, true, kWirelessConnectionAborted, kAbortScanStillActive};
    auto first = std::make_shared<FakeSensorManager>();
    first->wireless["2001-W1"] = {};
    manager->adapters["F-1"] = first;
    // An adapter without sensors must still be listed, with an empty array, and count towards
    // adapterCount.
    manager->adapters["F-2"] = std::make_shared<FakeSensorManager>();

    const auto reply = get("wireless-sensors");
    ASSERT_EQ(reply.status, 200);
    RequestDocument doc(reply.body);
    const auto& root = doc.Root();
    EXPECT_TRUE(root["scanActive"].GetBool());
    EXPECT_STREQ(root["scanUuid"].GetString(), "uuid-1");
    EXPECT_EQ(root["timeSinceScanStarted"].GetInt(), 12);
    EXPECT_EQ(ToCompactJson(root["sensors"]),
              R"([{"uniqueId":"2001-W1","eType":2,"type":"LYR_Oxygen","model":"LYR-SIM","serialNo":"W1",)"
              R"("desiredConnection":"unconnected","actualConnection":"disconnected","abortReason":""},)"
              R"({"uniqueId":"2001-W2","eType":9,"type":"Ralvix_Oxygen","model":"LYR-SIM","serialNo":"W2",)"
              R"("desiredConnection":"connected","actualConnection":"connectionAborted","abortReason":"scanStillActive"}])");
    EXPECT_EQ(root["adapterCount"].GetInt(), 2);
    // Adapters list their sensors as short triples of identifier, desired and actual state, not as
    // the full objects used at the top level.
    EXPECT_EQ(ToCompactJson(root["adapters"]),
              R"([{"uniqueId":"F-1","scanActive":false,"sensors":[["2001-W1","unconnected","disconnected"]]},)"
              R"({"uniqueId":"F-2","scanActive":false,"sensors":[]}])");
    EXPECT_EQ(reply.body.find("webServer"), std::string::npos);
}

// While a scan is active, a new one needs more than 4 whole seconds since the last start: 4 is
// still refused with 429 and 5 is accepted. A negative time, here -1, is refused as well.
TEST_F(HttpApiTest, ScanIsRefusedWithin4SecondsOfTheLastStart) {
    manager->scanActive = true;
    struct Case {
        int seconds;
        int status;
        int starts;
    } cases[] = {{0, 429, 0}, {3, 429, 0}, {4, 429, 0}, {5, 200, 1}, {-1, 429, 0}};
    for (const auto& c : cases) {
        manager->scanSeconds = c.seconds;
        manager->scanActive = true;
        // Reset for each row, otherwise the one start from the 5 second row would also be counted
        // for the -1 row.
        manager->startScanCalls = 0;
        const auto reply = get("wireless-sensors/doScan");
        EXPECT_EQ(reply.status, c.status) << c.seconds;
        EXPECT_EQ(reply.reason, standardReason(c.status));
        EXPECT_EQ(manager->startScanCalls, c.starts) << c.seconds;
    }
    // scanSeconds is still -1 from the last row, so this success shows that the waiting time
    // applies only while a scan is active.
    manager->scanActive = false;
    auto reply = get("wireless-sensors/doScan");
    ASSERT_EQ(reply.status, 200);
    // This response is flat: scanActive and scanUuid sit beside payloadType, with no payload
    // object.
    EXPECT_EQ(reply.body, "{\n    \"payloadType\": \"startScanResponse\",\n    \"payloadVersion\": \"0.0.1\",\n"
                          "    \"scanActive\": true,\n    \"scanUuid\": \"scan-1\"\n}");
    // The flag has to be cleared again. With an active scan at -1 seconds the reply would be 429
    // before startScanOk came into play, and not the 400 expected here.
    manager->scanActive = false;
    manager->startScanOk = false;
    EXPECT_EQ(get("wireless-sensors/doScan").status, 400);
}

TEST_F(HttpApiTest, ConnectDisconnectAndDetailsOfOneSensor) {
    manager->wireless["2001-W1"] = {};
    // Keeps a request from completing at once, so the replies can show the passing states
    // "connecting" and "disconnecting".
    manager->completeAtOnce = false;
    auto reply = get("wireless-sensors/2001-W1/doConnect");
    ASSERT_EQ(reply.status, 200);
    RequestDocument doc(reply.body);
    EXPECT_STREQ(doc.Root()["payloadType"].GetString(), "doConnect");
    EXPECT_STREQ(doc.Root()["payloadVersion"].GetString(), "0.7.0");
    EXPECT_STREQ(doc.Root()["payload"]["desiredConnection"].GetString(), "connected");
    EXPECT_STREQ(doc.Root()["payload"]["actualConnection"].GetString(), "connecting");

    reply = get("wireless-sensors/2001-W1/doDisconnect");
    RequestDocument off(reply.body);
    EXPECT_STREQ(off.Root()["payload"]["actualConnection"].GetString(), "disconnecting");
    reply = get("wireless-sensors/2001-W1/details");
    RequestDocument details(reply.body);
    EXPECT_STREQ(details.Root()["payloadType"].GetString(), "sensorDetails");

    EXPECT_EQ(get("wireless-sensors/NOPE/details").status, 404);
    EXPECT_EQ(get("wireless-sensors/NOPE/doConnect").status, 404);
    // On the single-sensor route a refused connection is a plain 400 with an empty body; the list
    // route answers 200 and names the sensors in its text.
    manager->refuseConnect = true;
    reply = get("wireless-sensors/2001-W1/doConnect");
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "");
}

// A list is acted on only after all its identifiers are known. ["K1","<b>x</b>"] therefore gives
// 404 without connecting K1, and ["K2","NO"] leaves K2 alone. On doConnect the text after "Invalid
// JSON payload" names the check that failed, while malformed text sent to doDisconnect gets the
// bare message.
TEST_F(HttpApiTest, ConnectAndDisconnectListsCheckEveryIdentifierFirst) {
    manager->wireless["K1"] = {};
    manager->wireless["K2"] = {};
    struct Case {
        const char* path;
        std::string body;
        int status;
        std::string answer;
    } cases[] = {
        {"wireless-sensors/doConnect", R"({"payloadType":"doConnect","payload":{"sensors":[]}})", 200, ""},
        {"wireless-sensors/doConnect", R"({"payloadType":"doConnect","payload":{"sensors":["K1","<b>x</b>"]}})", 404,
         "Unknown sensor <b>x</b>"},
        {"wireless-sensors/doConnect", R"({"payloadType":"doDisconnect","payload":{"sensors":[]}})", 400,
         "Invalid JSON payload invalid payloadType"},
        {"wireless-sensors/doConnect", "not json", 400, "Invalid JSON payload IsObject()"},
        {"wireless-sensors/doConnect", R"({"payloadType":"doConnect","payload":{"sensors":[1]}})", 400,
         "Invalid JSON payload IsString()"},
        {"wireless-sensors/doConnect", R"({"payloadType":"doConnect","payload":{"sensors":{}}})", 400,
         "Invalid JSON payload IsArray()"},
        {"wireless-sensors/doConnect", R"({"payloadType":"doConnect"})", 400, "Invalid JSON payload false"},
        {"wireless-sensors/doDisconnect", "not json", 400, "Invalid JSON payload"},
        {"wireless-sensors/doDisconnect", R"({"payloadType":"doDisconnect","payload":{"sensors":["K2","NO"]}})", 404,
         "Unknown sensor NO"},
    };
    for (const auto& c : cases) {
        const auto reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.body, c.answer) << c.body;
        // Client text never reaches the status line.
        EXPECT_EQ(reply.reason, standardReason(c.status)) << c.body;
        // Only successful replies carry a content type, even when their body is empty.
        EXPECT_EQ(reply.contentType, c.status == 200 ? "application/json; charset=UTF-8" : "");
    }
    // Proves that the valid identifiers in refused lists were not acted on, and that an empty list
    // does nothing.
    EXPECT_TRUE(manager->connects.empty());
    EXPECT_TRUE(manager->disconnects.empty());

    // One refusal does not end the list: K1 and K2 are both tried, each failure adds a line to the
    // body, and the status stays 200.
    manager->refuseConnect = true;
    auto reply = post("wireless-sensors/doConnect", R"({"payloadType":"doConnect","payload":{"sensors":["K1","K2"]}})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "Failed to connect sensor K1\nFailed to connect sensor K2\n");
    reply = post("wireless-sensors/doDisconnect", R"({"payloadType":"doDisconnect","payload":{"sensors":["K2"]}})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(manager->disconnects, std::vector<std::string>{"K2"});
}
