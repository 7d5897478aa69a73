/*
 * Drives the settings, autoRead and airpressure routes through the get and post helpers of
 * HttpApiTest and checks both the reply and what reached the sensors held by the manager. A posted
 * body has to pass the checks on its envelope and payload before the payload alone is stored.
 * Reads go the other way: stored settings text comes back in an envelope, with the sensor's
 * identity or the derived salinity adjustment added. The tests steer these replies by editing a
 * sensor's settings, parameters and updateOk before each request.
 */
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"

using namespace korvane::testing;

TEST_F(HttpApiTest, SettingsPostsAreCheckedAndHandOnOnlyThePayload) {
    // BOD stays at hand because the checks after the loop look at what it received. OFF has type
    // number 1, as PH has in the runtime settings test, so its 404 on the ph route comes from the
    // third argument 0 and not from a type mismatch, which would be 418.
    auto bod = manager->addSensor("BOD", 9, 1);
    manager->addSensor("COND", 3, 2);
    manager->addSensor("OFF", 1, 0);
    // The rows run in order against one manager, so an accepted row leaves its effect for the
    // checks after the loop. The airpressure rows probe the limits: 499.9 is refused while 500 and
    // 2000.0 pass, written as integer or as decimal, and the string "1000" fails IsNumber().
    struct Case {
        const char* path;
        std::string body;
        int status;
        std::string answer;
    } cases[] = {
        {"sensors/COND/ph/settings", R"({"payloadType":"phSettings","payload":{}})", 418, "Sensor is not a ph Sensor"},
        {"sensors/OFF/ph/settings", R"({"payloadType":"phSettings","payload":{}})", 404, "Sensor not connected"},
        {"sensors/NONE/orp/settings", R"({"payloadType":"orpSettings","payload":{}})", 404, "Sensor not connected"},
        {"sensors/COND/conductivity/settings", R"({"payloadType":"CondSettings","payload":{}})", 400,
         "Invalid JSON payload"},
        {"sensors/COND/conductivity/settings", R"({"payloadType":"condSettings","payload":[1]})", 400,
         "Invalid JSON payload"},
        {"sensors/COND/conductivity/settings", "{", 400, "Invalid JSON payload"},
        {"sensors/BOD/kelRalvik/settings", R"({"payloadType":"kelRalvikSettings","payload":{}})", 400,
         "Invalid JSON payload"},
        {"sensors/BOD/kelRalvik/settings", R"({"payloadType":"lyrSettings","payloadVersion":"9","payload":{"a": 1.5}})",
         200, "Settings applied"},
        {"sensors/BOD/kelRalvik/runtimeSettings",
         R"({"payloadType":"kelRalvikRuntimeSettings","payload":{"salinityProvidingSensor":"COND"}})", 200,
         "Settings applied"},
        {"sensors/BOD/autoRead", R"({"payloadType":"autoReadState","payload":{"autoReadActive":"yes"}})", 400,
         "Invalid JSON payload\nIsBool()"},
        {"sensors/BOD/autoRead", R"({"payloadType":"autoReadState","payload":{"autoReadActive":true}})", 200,
         "Settings applied"},
        {"environment/airpressure", R"({"payloadType":"airpressure","payload":{"airpressureInMilliBar":499.9}})", 400,
         "Invalid JSON payload"},
        {"environment/airpressure", R"({"payloadType":"airpressure","payload":{"airpressureInMilliBar":500}})", 200,
         "Settings applied"},
        {"environment/airpressure", R"({"payloadType":"airpressure","payload":{"airpressureInMilliBar":2000.0}})", 200,
         "Settings applied"},
        {"environment/airpressure", R"({"payloadType":"airpressure","payload":{"airpressureInMilliBar":"1000"}})", 400,
         "Invalid JSON payload\nIsNumber()"},
    };
    for (const auto& c : cases) {
        const auto reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(reply.body, c.answer) << c.path << " " << c.body;
        // The error text belongs in the body; the reason phrase stays the standard one for the
        // status, also for 418.
        EXPECT_EQ(reply.reason, standardReason(c.status));
    }
    // The route picks the storage key, not the payloadType: the body named lyrSettings but landed
    // under kelRalvikSettings. The payload is written anew without spaces, so {"a": 1.5} arrives
    // as {"a":1.5}, and payloadVersion "9" is not passed on.
    EXPECT_EQ(bod->settings["kelRalvikSettings"], R"({"a":1.5})");
    EXPECT_EQ(bod->settings.count("lyrSettings"), 0u);
    // The providing sensor is kept as plain text under its own key, apart from the settings above.
    EXPECT_EQ(bod->settings["kelRalvikRuntimeSettings"], R"({"salinityProvidingSensor":"COND"})");
    // A missing reset flag counts as false.
    EXPECT_EQ(bod->autoReadStates, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

// The stored settings carry no identity, so the route has to add the "sensor" object itself while
// leaving members such as sensorName as they were.
TEST_F(HttpApiTest, SettingsReadAppendsTheSensorIdentity) {
    auto lyr = manager->addSensor("LYR", 2, 1);
    lyr->settings["lyrSettings"] = R"({"sensorName":"tank","salinity":0.1})";
    auto reply = get("sensors/LYR/lyr/settings");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    RequestDocument doc(reply.body);
    EXPECT_STREQ(doc.Root()["payloadType"].GetString(), "lyrSettings");
    EXPECT_STREQ(doc.Root()["payloadVersion"].GetString(), "0.3.0");
    const auto& payload = doc.Root()["payload"];
    // MemberEnd() - 1 is the last member, which proves that "sensor" is appended after the stored
    // ones. Wrapping one side in std::string makes the comparison go by text; two char pointers
    // would be compared by address.
    EXPECT_EQ((payload.MemberEnd() - 1)->name.GetString(), std::string("sensor"));
    EXPECT_STREQ(payload["sensor"]["uniqueId"].GetString(), "LYR");
    EXPECT_STREQ(payload["sensorName"].GetString(), "tank");
    // LYR is present but of another type, hence 418 and not 404.
    EXPECT_EQ(get("sensors/LYR/ph/settings").status, 418);
    // From here the sensor fails to refresh its settings, and the route must answer 500 although
    // the old text is still in the map.
    lyr->updateOk = false;
    reply = get("sensors/LYR/lyr/settings");
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, "Failed to read settings");
}

// The adjustment is worked out from two stored texts, lyrSettings for the switches and the manual
// value and lyrRuntimeSettings for the provider, plus the provider's measured SAL. With both
// switches on, COND gives its 35.5, while PH, which has no SAL, and GONE, which does not exist,
// fall back to the manual 2.5.
TEST_F(HttpApiTest, RuntimeSettingsDeriveTheSalinityAdjustment) {
    auto lyr = manager->addSensor("LYR", 2, 1);
    auto cond = manager->addSensor("COND", 3, 2);
    cond->parameters = {{"Conductivity", {{"SAL", {{"", 35.5}}}}}};
    manager->addSensor("PH", 1, 3);
    lyr->settings["lyrRuntimeSettings"] = R"({"salinityProvidingSensor":"COND"})";
    struct Case {
        const char* settings;
        const char* provider;
        const char* state;
        double adjustment;
    } cases[] = {
        {R"({"salinityAdjust":false})", "COND", "off", 0.0},
        {R"({"salinityAdjust":true,"salinityFromSensor":false,"salinity":2.5})", "COND", "manual", 2.5},
        {R"({"salinityAdjust":true,"salinityFromSensor":true,"salinity":2.5})", "COND", "sensor", 35.5},
        {R"({"salinityAdjust":true,"salinityFromSensor":true,"salinity":2.5})", "PH", "fallbackToManual", 2.5},
        {R"({"salinityAdjust":true,"salinityFromSensor":true,"salinity":2.5})", "GONE", "fallbackToManual", 2.5},
    };
    for (const auto& c : cases) {
        lyr->settings["lyrSettings"] = c.settings;
        // Rewritten for each row, so the provider set before the loop does not matter here. For PH
        // the pieces join to {"salinityProvidingSensor":"PH"}.
        lyr->settings["lyrRuntimeSettings"] = std::string(R"({"salinityProvidingSensor":")") + c.provider + "\"}";
        const auto reply = get("sensors/LYR/lyr/runtimeSettings");
        // Must stop the test on failure, as the lines below index into the parsed body.
        ASSERT_EQ(reply.status, 200) << c.settings;
        RequestDocument doc(reply.body);
        EXPECT_STREQ(doc.Root()["payloadType"].GetString(), "lyrRuntimeSettings");
        const auto& payload = doc.Root()["payload"];
        // The configured provider is echoed even when its value is not used, as in the off, manual
        // and fallback rows.
        EXPECT_STREQ(payload["salinityProvidingSensor"].GetString(), c.provider);
        EXPECT_STREQ(payload["salinityAdjustmentState"].GetString(), c.state) << c.settings << c.provider;
        EXPECT_DOUBLE_EQ(payload["salinityAdjustment"].GetDouble(), c.adjustment) << c.settings << c.provider;
    }
    // Without stored runtime settings there is nothing to derive from: the answer is 404 with an
    // empty body, although the sensor exists and lyrSettings is still set.
    lyr->settings.erase("lyrRuntimeSettings");
    const auto reply = get("sensors/LYR/lyr/runtimeSettings");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "");
}
