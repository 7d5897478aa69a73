/*
 * Puts fake sensors into the manager behind the HTTP fixture, requests documents over the API and
 * checks status, headers and JSON. The live data document is compared as complete text, so member
 * order, indentation and number forms are part of what is fixed; other tests parse the reply and
 * look at single members. A sensor's connection and type numbers set in the fake decide the names
 * and slot in the answer. The number format is also tested directly, without a request.
 */
#include "HttpApiFixture.h"

#include "VEX_Comm/VersionInfo.h"
#include "VEX_HttpServer/ApiJson.h"
#include "calculation/ValueCurrency.h"

#include <Poco/Net/HTTPResponse.h>

#include <limits>
#include <regex>

using namespace korvane::testing;

namespace {

// JSON has no infinity, so the live data document writes these as 1e99 and -1e99.
constexpr double kInf = std::numeric_limits<double>::infinity();

std::shared_ptr<FakeSensor> phSensorInPlaceB(FakeSensorManager& manager) {
    // Type 1 and connection 2 appear in the document as "pH" and slot "B".
    auto ph = manager.addSensor("1105-PH1", 1, 2);
    // The -0.0004 is there for the cut to three decimals: it must come out as 0.0, without a minus
    // sign.
    ph->parameters = {{"pH", {{"pH", {{"pH", 7.123456}}}, {"mV", {{"mV", -5.0}, {"V", -0.0004}}}}},
                      {"Temperature", {{"Temperature", {{"°C", kInf}, {"K", -kInf}}}}}};
    ph->settings["phSettings"] = "{}";
    // Larger than 32 bits can hold, so a narrowed timestamp would show in the expected text.
    ph->measuredAtMs = 987654321012;
    return ph;
}

}  // namespace

// Digits after the third decimal are dropped, not rounded: 1.0059 gives 1.005 where rounding would
// give 1.006. The cut goes toward zero for negative values too. Trailing zeros are left out, but
// one decimal stays, so 100 gives 100.0.
TEST(ThreeDecimals, CutOffOnTheMagnitude) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{7.123456, "7.123"}, {1013.25, "1013.25"}, {-5.0, "-5.0"},    {-7.123456, "-7.123"},
                 {0.0009, "0.0"},     {-0.0009, "0.0"},     {0.001, "0.001"}, {1.0059, "1.005"},
                 {100, "100.0"},      {-0.5, "-0.5"},       {0, "0.0"}};
    for (const auto& c : cases) EXPECT_EQ(ThreeDecimalsText(c.value), c.text) << c.value;
}

TEST_F(HttpApiTest, LiveDataDocumentHasItsLayoutAndNumberForms) {
    phSensorInPlaceB(*manager);
    // The two clock readings enclose the request, so the answer's own time must lie between them,
    // ends included.
    const int64_t before = korvane::calculation::monotonicNowMs();
    auto reply = get("sensors/1105-PH1/livedata");
    const int64_t after = korvane::calculation::monotonicNowMs();
    // The answer's own time, on the clock of the read time.
    const std::regex answered(R"("answeredAtMs": (\d+))");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(reply.body, found, answered)) << reply.body;
    EXPECT_GE(std::stoll(found[1]), before);
    EXPECT_LE(std::stoll(found[1]), after);
    // The match results point into reply.body, so the time has to be read from them before the
    // body is replaced here. With the time masked as T, the rest can be compared as fixed text.
    reply.body = std::regex_replace(reply.body, answered, R"("answeredAtMs": T)");
    ASSERT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.chunked);
    EXPECT_EQ(reply.contentType, "application/json; charset=UTF-8");
    // The raw string is interrupted only to insert the running version; all other characters, line
    // breaks included, are literal.
    const std::string expected = R"({
  "webServer": ")" + FullVersionString() + R"(",
  "payloadType": "sensorLiveData",
  "payloadVersion": "0.0.3",
  "MeasureInfo": {
    "eConnection": 2,
    "connectionType": "VEX",
    "slot": "B",
    "autoReadRequested": false,
    "measurementInterval": 1000,
    "measurementIntervalMin": 1000,
    "sensor": {
      "eType": 1,
      "type": "pH",
      "uniqueId": "1105-PH1",
      "model": "PH-SIM",
      "serialNo": "PH1",
      "swVersion": "1.2.3"
    },
    "measuredAtMs": 987654321012,
    "answeredAtMs": T
  },
  "settings": {},
  "parameters": [
    {
      "name": "pH",
      "modes": [
        {
          "name": "pH",
          "units": ["pH"],
          "values": [7.123]
        },
        {
          "name": "mV",
          "units": ["mV", "V"],
          "values": [-5.0, 0.0]
        }
      ]
    },
    {
      "name": "Temperature",
      "modes": [
        {
          "name": "Temperature",
          "units": ["°C", "K"],
          "values": [1e99, -1e99]
        }
      ]
    }
  ]
})";
    EXPECT_EQ(reply.body, expected);
}

TEST_F(HttpApiTest, LiveDataAnswersOfMissingDisconnectedAndUnreadableSensors) {
    // Connection 0 means not connected, and such a sensor is answered like an unknown one, with
    // 404. The sensor that is connected but whose update fails gives 500 instead.
    manager->addSensor("OFF", 1, 0);
    manager->addSensor("BROKEN", 1, 1)->updateOk = false;
    struct Case {
        const char* id;
        int status;
    } cases[] = {{"NONE", 404}, {"OFF", 404}, {"BROKEN", 500}};
    for (const auto& c : cases) {
        const auto reply = get(std::string("sensors/") + c.id + "/livedata");
        EXPECT_EQ(reply.status, c.status) << c.id;
        EXPECT_EQ(reply.body, "") << c.id;
        EXPECT_EQ(reply.reason, standardReason(c.status));
    }
}

TEST_F(HttpApiTest, ConnectionsTypesAndDefaultSettings) {
    // Connections 1 to 4 are the slots A to D, with B covered by the live data test; 5 and 6 have
    // names of their own. Numbers without a name, such as connection 7 and type 7, must give
    // UNKNOWN rather than an error, while type 256 has its own name.
    struct Case {
        int connection;
        int type;
        const char* connectionType;
        const char* slot;
        const char* typeName;
    } cases[] = {{1, 2, "VEX", "A", "LYR_Oxygen"},   {4, 3, "VEX", "D", "Conductivity"},
                 {5, 9, "VEX-ZOV", "ZOV", "Ralvix_Oxygen"}, {6, 1, "ANALOG", "AnalogA", "pH"},
                 {7, 7, "UNKNOWN", "UNKNOWN", "UNKNOWN"},  {3, 256, "VEX", "C", "UNINITIALIZED"}};
    for (const auto& c : cases) {
        // The id S is added again for each row, and the checks need the answer to come from the
        // sensor added last.
        auto sensor = manager->addSensor("S", c.type, c.connection);
        sensor->parameters = {{"Oxygen", {{"Concentration", {{"mg/l", 8.0}}}}}};
        // Stored under this one key whatever the type, so a type that keeps its settings
        // elsewhere, as pH does under phSettings, finds none.
        sensor->settings["lyrSettings"] = "not json";
        const auto reply = get("sensors/S/livedata");
        // Stops here on a failure, since an error answer has no body to parse.
        ASSERT_EQ(reply.status, 200) << c.connection;
        RequestDocument doc(reply.body);
        const auto& info = doc.Root()["MeasureInfo"];
        EXPECT_EQ(info["eConnection"].GetInt(), c.connection);
        EXPECT_STREQ(info["connectionType"].GetString(), c.connectionType);
        EXPECT_STREQ(info["slot"].GetString(), c.slot);
        EXPECT_STREQ(info["sensor"]["type"].GetString(), c.typeName);
        // Missing or unparsable settings give the default object.
        EXPECT_EQ(ToCompactJson(doc.Root()["settings"]),
                  R"({"sensorName":"","isOnDefault":true,"measurementMode":"Concentration"})");
    }
}

TEST_F(HttpApiTest, SensorListAndAirPressure) {
    auto reply = get("sensors");
    // With no sensors the list is still present as an empty array. This document is indented by
    // four spaces, live data by two, and the comparison covers that.
    EXPECT_EQ(reply.body, "{\n    \"webServer\": \"" + FullVersionString() +
                              "\",\n    \"payloadType\": \"listOfConnectedSensors\",\n    \"payloadVersion\": "
                              "\"0.0.1\",\n    \"sensors\": []\n}");
    manager->addSensor("A-1", 1, 1);
    manager->addSensor("B-2", 3, 2);
    reply = get("sensors");
    RequestDocument doc(reply.body);
    ASSERT_TRUE(doc.Root()["sensors"].IsArray());
    EXPECT_EQ(ToCompactJson(doc.Root()["sensors"]), R"(["A-1","B-2"])");

    reply = get("environment/airpressure");
    ASSERT_EQ(reply.status, 200);
    RequestDocument pressure(reply.body);
    // The pressure keeps its decimal, 952.0, even in compact form.
    EXPECT_EQ(ToCompactJson(pressure.Root()["payload"]),
              R"({"airpressureInMilliBar":952.0,"airpressureOrigin":"hardcoded"})");
}
