/*
 * Drives the API client against a scripted HTTP server running in the test, then checks both what
 * went over the wire and what came back to the caller. The fixture gives each test its own server
 * and client; a test scripts an answer, makes a call and inspects the result or the last received
 * request. Between them the tests cover the request format, the mapping from HTTP status to result
 * code, the encoding of identifiers, the wireless replies and damaged bodies. The order within a
 * test matters, because a scripted answer serves the next request only.
 */
#include "ScriptedHttpServer.h"

#include "sensorclient/VexSensorManagerApiClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace korvane::tessaro::vex;
using korvane::core::lib::measurement::vex::VexApiStatus;
using korvane::testing::ScriptedHttpServer;
using korvane::util::json::JsonUtil;

namespace {

// The server must be declared before the client: members are initialised in declaration order and
// the client's initialiser asks the server for its base URL. Destruction runs the other way, so
// the client is gone before the server it talks to.
class ApiClientCalls : public ::testing::Test {
protected:
    ScriptedHttpServer server;
    VexSensorManagerApiClient client{server.baseUrl(), 2000};

    // Needs at least one request to have been received, because back() on an empty sequence is
    // undefined. Returned by value, so the result does not change with later requests.
    ScriptedHttpServer::Received last() { return server.received().back(); }
};

}  // namespace

// Makes every call in the table once and compares method, target, body and headers. The return
// values are ignored here; StatusMapping deals with those.
TEST_F(ApiClientCalls, EveryCallSendsItsMethodTargetAndBody) {
    // Contains only letters, digits and a hyphen, which percent-encoding leaves alone, so the
    // expected targets can spell it out as it stands.
    const std::string id = "1105-PH1";
    dto::SensorListDto list;
    dto::LiveDataDto live;
    dto::CalibrationListDto calibrations;
    dto::AirPressureDto pressure;
    dto::LyrRuntimeSettingsDto lyrRuntime;
    dto::LyrCalibrationDetailsDto lyrDetails;
    dto::LyrSettingsDto lyrSettings;
    dto::PhCalibrationDetailsDto phDetails;
    dto::PhSettingsDto phSettings;
    dto::CondCalibrationDetailsDto condDetails;
    dto::CondSettingsDto condSettings;
    dto::OrpSettingsDto orpSettings;
    dto::TurbSettingsDto turbSettings;
    dto::TurbCalibStatusDto turbStatus;
    dto::TurbCalibPointDto turbPoint;
    dto::TurbCalibrationDetailsDto turbDetails;
    dto::BodRuntimeSettingsDto bodRuntime;
    dto::BodCalibStatusDto bodStatus;
    dto::BodCalibPointDto bodPoint;
    dto::BodCalibrationDetailsDto bodDetails;
    dto::BodSettingsDto bodSettings;
    dto::BodAutoReadStatusDto bodAutoRead;
    dto::CalculationDefaultValuesDto defaults;
    std::string text;
    const std::string s = "/api/v1/sensors/1105-PH1";
    struct Case {
        // The lambdas capture the records above by reference and run later, in the loop, so those
        // locals must stay alive and in place until then.
        std::function<void()> call;
        const char* method;
        std::string target;
        std::string body;  // "*": the record's own text
    } cases[] = {
        {[&] { client.FetchSensorList(list); }, "GET", "/api/v1/sensors", ""},
        {[&] { client.FetchLiveData(id, live); }, "GET", s + "/livedata", ""},
        {[&] { client.FetchCalibrationList(id, calibrations); }, "GET", s + "/calibrationList", ""},
        {[&] { client.FetchAirPressure(pressure); }, "GET", "/api/v1/environment/airpressure", ""},
        {[&] { client.FetchLyrRuntimeSettings(id, lyrRuntime); }, "GET", s + "/lyr/runtimeSettings", ""},
        {[&] { client.PostLyrRuntimeSettings(id, lyrRuntime); }, "POST", s + "/lyr/runtimeSettings",
         R"({"payloadType":"lyrRuntimeSettings","payloadVersion":"0.0.1","payload":{}})"},
        {[&] { client.FetchLyrCalibrationDetails(id, "c1", lyrDetails); }, "GET", s + "/lyrCalibration/c1", ""},
        {[&] { client.PostLyrCalibrationDetails(id, lyrDetails); }, "POST", s + "/lyrCalibration", "*"},
        {[&] { client.FetchLyrSettings(id, lyrSettings); }, "GET", s + "/lyr/settings", ""},
        {[&] { client.PostLyrSettings(id, lyrSettings); }, "POST", s + "/lyr/settings", "*"},
        {[&] { client.FetchPhCalibrationDetails(id, "c2", phDetails); }, "GET", s + "/phCalibration/c2", ""},
        {[&] { client.FetchPhInitialHmkCalibration(id, text); }, "GET", s + "/phCalibration/initialHmkCal", ""},
        {[&] { client.PostPhCalibrationDetails(id, phDetails); }, "POST", s + "/phCalibration", "*"},
        {[&] { client.FetchPhSettings(id, phSettings); }, "GET", s + "/ph/settings", ""},
        {[&] { client.PostPhSettings(id, phSettings); }, "POST", s + "/ph/settings", "*"},
        {[&] { client.FetchCondCalibrationDetails(id, "c3", condDetails); }, "GET", s + "/condCalibration/c3", ""},
        {[&] { client.PostCondCalibrationDetails(id, condDetails); }, "POST", s + "/condCalibration", "*"},
        {[&] { client.FetchCondSettings(id, condSettings); }, "GET", s + "/conductivity/settings", ""},
        {[&] { client.PostCondSettings(id, condSettings); }, "POST", s + "/conductivity/settings", "*"},
        {[&] { client.FetchOrpSettings(id, orpSettings); }, "GET", s + "/orp/settings", ""},
        {[&] { client.PostOrpSettings(id, orpSettings); }, "POST", s + "/orp/settings", "*"},
        {[&] { client.FetchTurbSettings(id, turbSettings); }, "GET", s + "/turbidity/settings", ""},
        {[&] { client.PostTurbSettings(id, turbSettings); }, "POST", s + "/turbidity/settings", "*"},
        {[&] { client.FetchTurbCalibrationStatus(id, turbStatus); }, "GET", s + "/turbidity/calibration/status", ""},
        {[&] { client.PostTurbCalibrationPoint(id, turbPoint); }, "POST", s + "/turbidity/calibration/doCalPoint", "*"},
        {[&] { client.PostTurbCalibrationCancel(id); }, "POST", s + "/turbidity/calibration/doCancel", ""},
        {[&] { client.FetchTurbCalibrationDetails(id, "currentCal", turbDetails); }, "GET",
         s + "/turbidity/calibration/currentCal", ""},
        {[&] { client.PostTurbCalibrationDetails(id, turbDetails); }, "POST", s + "/turbidity/calibration", "*"},
        {[&] { client.FetchBodRuntimeSettings(id, bodRuntime); }, "GET", s + "/kelRalvik/runtimeSettings", ""},
        {[&] { client.PostBodRuntimeSettings(id, bodRuntime); }, "POST", s + "/kelRalvik/runtimeSettings", "*"},
        {[&] { client.FetchBodCalibrationStatus(id, bodStatus); }, "GET", s + "/kelRalvik/calibration/status", ""},
        {[&] { client.PostBodCalibrationPoint(id, bodPoint); }, "POST", s + "/kelRalvik/calibration/doCalPoint", "*"},
        {[&] { client.PostBodCalibrationCancel(id); }, "POST", s + "/kelRalvik/calibration/doCancel", ""},
        {[&] { client.FetchBodCalibrationDetails(id, "c4", bodDetails); }, "GET", s + "/kelRalvik/calibration/c4", ""},
        {[&] { client.PostBodCalibrationDetails(id, bodDetails); }, "POST", s + "/kelRalvik/calibration", "*"},
        {[&] { client.FetchBodSettings(id, bodSettings); }, "GET", s + "/kelRalvik/settings", ""},
        {[&] { client.PostBodSettings(id, bodSettings); }, "POST", s + "/kelRalvik/settings", "*"},
        {[&] { client.PostBodAutoReadStart(id); }, "POST", s + "/kelRalvik/measurement/doAutoread", ""},
        {[&] { client.FetchBodAutoReadStatus(id, bodAutoRead); }, "GET", s + "/kelRalvik/measurement/status", ""},
        {[&] { client.FetchBodAutoReadResult(id, live); }, "GET", s + "/kelRalvik/measurement/autoreadResult", ""},
        {[&] { client.PostBodAutoReadCancel(id); }, "POST", s + "/kelRalvik/measurement/doCancel", ""},
        {[&] { client.PostCalculationDefaultValues(defaults); }, "POST", "/api/v1/calculation/defaultValues",
         R"({"payloadType":"calculation/defaultValues","payloadVersion":"0.0.1","payload":{"temperatureInCelsius":0.0}})"},
        {[&] { client.FetchCalculationDefaultValues(defaults); }, "GET", "/api/v1/calculation/defaultValues", ""},
    };
    // Record bodies in call order, for the "*" rows.
    const std::vector<std::string> records = {
        JsonUtil::toJsonString(lyrDetails), JsonUtil::toJsonString(lyrSettings), JsonUtil::toJsonString(phDetails),
        JsonUtil::toJsonString(phSettings), JsonUtil::toJsonString(condDetails), JsonUtil::toJsonString(condSettings),
        JsonUtil::toJsonString(orpSettings), JsonUtil::toJsonString(turbSettings), JsonUtil::toJsonString(turbPoint),
        JsonUtil::toJsonString(turbDetails), JsonUtil::toJsonString(bodRuntime), JsonUtil::toJsonString(bodPoint),
        JsonUtil::toJsonString(bodDetails), JsonUtil::toJsonString(bodSettings)};
    // Index of the next expected record text. The texts are made before any call runs, yet several
    // records are fetched into before they are posted, so the comparison also relies on the
    // server's default answer leaving their text unchanged.
    size_t record = 0;
    for (const auto& c : cases) {
        c.call();
        // The request is copied and non-const, so that the headers can be looked up with
        // operator[].
        auto got = last();
        EXPECT_EQ(got.method, c.method) << c.target;
        EXPECT_EQ(got.target, c.target);
        // The index advances only on "*" rows, since the other branch of the conditional is not
        // evaluated. A "*" row added without a matching entry in records makes at() throw, which
        // fails the test instead of reading past the end; one added at the wrong position shows up
        // as a body mismatch.
        EXPECT_EQ(got.body, c.body == "*" ? records.at(record++) : c.body) << c.target;
        // Expected on every request, including a GET that has no body.
        EXPECT_EQ(got.headers["Content-Type"], "application/json") << c.target;
        // Content-Length appears exactly when there is a body, so a POST such as doCancel must go
        // out without that header.
        EXPECT_EQ(got.hasContentLength, !got.body.empty()) << c.target;
    }
    // Catches the opposite slip: a record text that no "*" row used.
    EXPECT_EQ(record, records.size());
    // One request for each of the 43 rows, which shows that no call retries or sends something
    // extra. Adding a row means raising this number.
    EXPECT_EQ(server.received().size(), 43u);
}

// Checks how an HTTP status and body become a result code, first by table and then for the raw
// text calls, a refused connection and a late answer.
TEST_F(ApiClientCalls, StatusMapping) {
    struct Case {
        int status;
        std::string body;
        // The two columns differ only for 2xx answers: a read needs a JSON object to fill its
        // record, while a write looks at the status alone. So 200 with "not json" is kFailed for a
        // read but kSuccess for a write.
        VexApiStatus read, write;
    } cases[] = {
        {200, R"({"sensors":["a"]})", VexApiStatus::kSuccess, VexApiStatus::kSuccess},
        {200, "", VexApiStatus::kFailed, VexApiStatus::kSuccess},
        {200, "[]", VexApiStatus::kFailed, VexApiStatus::kSuccess},
        {200, "not json", VexApiStatus::kFailed, VexApiStatus::kSuccess},
        {201, "x", VexApiStatus::kFailed, VexApiStatus::kSuccess},
        {204, "", VexApiStatus::kFailed, VexApiStatus::kSuccess},
        {404, R"({"sensors":[]})", VexApiStatus::kSensorNotFound, VexApiStatus::kSensorNotFound},
        {418, "", VexApiStatus::kInvalidSensorType, VexApiStatus::kInvalidSensorType},
        {400, "", VexApiStatus::kInvalidData, VexApiStatus::kInvalidData},
        {417, "", VexApiStatus::kFailed, VexApiStatus::kFailed},
        {500, "", VexApiStatus::kFailed, VexApiStatus::kFailed},
    };
    for (const auto& c : cases) {
        // An answer is used up by one request, so it is scripted again before each of the three
        // calls in this loop.
        server.answer(c.status, c.body);
        dto::SensorListDto list;
        // A marker value that reveals whether a failed fetch touched the caller's record.
        list.sensors = {"kept"};
        EXPECT_EQ(client.FetchSensorList(list), c.read) << c.status << " " << c.body;
        // The record must survive a failure that came with an empty body, for instance a 500. For
        // failures with a body, such as the 404 row, nothing is asserted about its contents.
        if (c.read != VexApiStatus::kSuccess && c.body.empty()) { EXPECT_EQ(list.sensors, std::vector<std::string>{"kept"}); }
        server.answer(c.status, c.body);
        // Stands for the posts that carry a record; the cancel call below stands for those without
        // a body. Both share the write column.
        EXPECT_EQ(client.PostPhSettings("x", dto::PhSettingsDto{}), c.write) << c.status;
        server.answer(c.status, c.body);
        EXPECT_EQ(client.PostBodAutoReadCancel("x"), c.write) << c.status;
    }
    // The two raw text calls differ on failure: this one keeps the old text on a 404, while
    // FetchLiveDataText further down hands over "teapot" although the status is 418.
    server.answer(404, "gone");
    std::string text = "before";
    EXPECT_EQ(client.FetchPhInitialHmkCalibration("x", text), VexApiStatus::kSensorNotFound);
    EXPECT_EQ(text, "before");
    // Deliberately broken JSON, to show that the text is passed through without being parsed.
    server.answer(200, "raw {");
    EXPECT_EQ(client.FetchPhInitialHmkCalibration("x", text), VexApiStatus::kSuccess);
    EXPECT_EQ(text, "raw {");
    server.answer(418, "teapot");
    EXPECT_EQ(client.FetchLiveDataText("x", text), VexApiStatus::kInvalidSensorType);
    EXPECT_EQ(text, "teapot");

    // Relies on nothing listening on port 1 of the local machine, so that the connection is
    // refused and no HTTP status ever exists.
    VexSensorManagerApiClient stopped("http://127.0.0.1:1", 500);
    dto::SensorListDto list;
    EXPECT_EQ(stopped.FetchSensorList(list), VexApiStatus::kCommunicationError);
    EXPECT_EQ(stopped.PostTurbCalibrationCancel("x"), VexApiStatus::kCommunicationError);
    // A record that never went out is a failed exchange; one that went out unanswered a time-out.
    EXPECT_EQ(stopped.PostPhCalibrationDetails("x", dto::PhCalibrationDetailsDto{}), VexApiStatus::kCommunicationError);
    // The client waits 300 ms while the server holds its answer for 800 ms, so the request is
    // delivered but the reply comes too late. The margin of 500 ms keeps the outcome clear on a
    // slow machine.
    VexSensorManagerApiClient hasty{server.baseUrl(), 300};
    server.respondWith([](const ScriptedHttpServer::Received&) {
        return ScriptedHttpServer::Answer{200, "{}", std::chrono::milliseconds(800)};
    });
    EXPECT_EQ(hasty.PostPhCalibrationDetails("x", dto::PhCalibrationDetailsDto{}), VexApiStatus::kTimeout);
}

// Feeds in identifiers full of characters that have a meaning in a URL and checks that none of
// them keeps it.
TEST_F(ApiClientCalls, IdentifiersTravelAsOnePathSegment) {
    dto::LiveDataDto live;
    dto::PhCalibrationDetailsDto details;
    // Every slash becomes %2F, so ".." cannot act as a path step even though its dots stay as they
    // are. Likewise "?" becomes %3F and "#" becomes %23, which would otherwise start a query or a
    // fragment and cut off "/livedata". The percent sign itself becomes %25.
    client.FetchLiveData("../a/b?c=1#d e%", live);
    EXPECT_EQ(last().target, "/api/v1/sensors/..%2Fa%2Fb%3Fc%3D1%23d%20e%25/livedata");
    // The calibration id gets the same treatment as the sensor id; unencoded, its "../.." would
    // lead out of the sensor's own path.
    client.FetchPhCalibrationDetails("x", "c/../../x", details);
    EXPECT_EQ(last().target, "/api/v1/sensors/x/phCalibration/c%2F..%2F..%2Fx");
    wireless::WirelessSensorDisconnectRequest request;
    // A raw line break in the target would end the request line and turn "X: y" into a header.
    // Encoded as %0D%0A it remains part of the id.
    request.set_sensor_unique_id("W1\r\nX: y");
    wireless::WirelessSensorConnectionResponse reply;
    client.DisconnectWirelessSensor(request, reply);
    EXPECT_EQ(last().target, "/api/v1/wireless-sensors/W1%0D%0AX%3A%20y/doDisconnect");
    // The other side of the rule: letters, digits and the four marks - . _ ~ pass through
    // unchanged.
    EXPECT_EQ(pathSegment("Az09-._~"), "Az09-._~");
}

// Covers the calls that return a bool, where the return value and the status inside the reply can
// say different things.
TEST_F(ApiClientCalls, WirelessAndAutoReadCalls) {
    wireless::WirelessSensorsConnectionRequest connect;
    wireless::WirelessSensorConnectionResponse reply;
    // No answer was scripted, so the server's default applies, which counts as success. The empty
    // request still writes the "sensors" key, as an empty array.
    EXPECT_TRUE(client.ConnectWirelessSensors(connect, reply));
    EXPECT_EQ(last().body, R"({"payloadType":"doConnect","payloadVersion":"0.7.0","payload":{"sensors":[]}})");
    EXPECT_EQ(reply.status(), wireless::WIRELESS_SENSORS_CONNECTION_SUCCESS);
    // The quote in the id must reach the body escaped, as W\"1, or the JSON would break.
    connect.add_sensor_unique_ids("W\"1");
    server.answer(404);
    // A 404 still returns true: the exchange took place, and its outcome is carried by
    // reply.status().
    EXPECT_TRUE(client.ConnectWirelessSensors(connect, reply));
    EXPECT_EQ(last().body, R"({"payloadType":"doConnect","payloadVersion":"0.7.0","payload":{"sensors":["W\"1"]}})");
    EXPECT_EQ(reply.status(), wireless::WIRELESS_SENSORS_NOT_SCANNED_ERROR);
    server.answer(500);
    EXPECT_TRUE(client.DisconnectWirelessSensor({}, reply));
    // Disconnecting is a GET, unlike connecting, which posts a body.
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(reply.status(), wireless::WIRELESS_SENSORS_CONNECTION_INVALID_PAYLOAD);

    // Succeeds without a newly scripted answer, because the 500 above was used up by the
    // disconnect call. With nullopt the reset key is absent from the payload, not written as null
    // or false.
    EXPECT_TRUE(client.PostAutoReadState("s", true, std::nullopt));
    EXPECT_EQ(last().target, "/api/v1/sensors/s/autoRead");
    EXPECT_EQ(last().body, R"({"payloadType":"autoReadState","payloadVersion":"0.1.0","payload":{"autoReadActive":true}})");
    server.answer(404);
    // Unlike connecting, this call has no reply message to hold a status, so the 404 shows in the
    // return value.
    EXPECT_FALSE(client.PostAutoReadState("s", false, true));
    EXPECT_EQ(last().body,
              R"({"payloadType":"autoReadState","payloadVersion":"0.1.0","payload":{"autoReadActive":false,"resetAutoReadRequest":true}})");

    wireless::ScanWirelessSensorsResponse scan;
    // Separates the two signals: the HTTP exchange succeeded, so request_status says so, but the
    // body could not be read and the call returns false.
    server.answer(200, "not json");
    EXPECT_FALSE(client.ScanWirelessSensors(scan));
    EXPECT_TRUE(scan.request_status().successfull());
    // The same message object is used again, so this also shows that the success flag from the
    // previous reply is overwritten.
    server.answer(503);
    EXPECT_FALSE(client.ScanWirelessSensors(scan));
    EXPECT_FALSE(scan.request_status().successfull());
    // scanActive occurs twice with opposite values, and the one at the top level has to win over
    // the one nested in payload.
    server.answer(200, R"({"payloadVersion":"1","scanActive":true,"scanUuid":"u","payload":{"scanActive":false}})");
    EXPECT_TRUE(client.ScanWirelessSensors(scan));
    EXPECT_TRUE(scan.scan_active());
    EXPECT_EQ(scan.scan_uuid(), "u");

    wireless::AvailableWirelessSensorsResponse available;
    // Here "sensors" is an object where an array is expected. The call still succeeds and simply
    // lists no sensors.
    server.answer(200, R"({"scanActive":true,"sensors":{"uniqueId":"x"}})");
    EXPECT_TRUE(client.FetchWirelessSensors(available));
    EXPECT_EQ(available.sensors_size(), 0);
    // The array mixes an empty object, a complete sensor, a bare number and an object with values
    // of the wrong type. Each element yields an entry, so positions in the reply match positions
    // in the JSON. The line break inside the raw string falls between two members, where JSON
    // allows white space.
    server.answer(200, R"({"adapterCount":2,"timeSinceScanStarted":7,"sensors":[{},{"uniqueId":"W1","type":"pH",
        "eType":1,"model":"M","serialNo":"S","desiredConnection":"connected","actualConnection":"disconnected"},
        5,{"eType":1.5,"uniqueId":3}]})");
    // Empties the reused message, so that the count below belongs to this answer alone.
    available.Clear();
    EXPECT_TRUE(client.FetchWirelessSensors(available));
    // ASSERT and not EXPECT, because the checks below index up to entry 3 and must not run on a
    // shorter list.
    ASSERT_EQ(available.sensors_size(), 4);
    EXPECT_EQ(available.adapter_count(), 2);
    // Filled from the JSON key timeSinceScanStarted; the two names differ.
    EXPECT_EQ(available.time_since_last_scan(), 7);
    EXPECT_EQ(available.sensors(1).serial_number(), "S");
    EXPECT_EQ(available.sensors(1).actual_connection_state(), "disconnected");
    EXPECT_EQ(available.sensors(1).etype(), 1);
    // The JSON held the number 3 for uniqueId. A value of the wrong type leaves the field at its
    // empty default and does not reject the entry.
    EXPECT_EQ(available.sensors(3).unique_id(), "");
}

// Sends broken, extreme and random bodies through three different readers. Results are ignored,
// since the point is that each call returns: a crash or an escaping exception fails the test.
TEST_F(ApiClientCalls, MalformedAndRandomBodiesNeverCrash) {
    // The 300000 opening brackets probe deep nesting, which could exhaust the stack of a recursive
    // parser. The text with a zero byte passes its length of 9 explicitly, as the string
    // constructor would otherwise stop at that byte. The long sensor name is valid JSON of roughly
    // half the permitted body size.
    const std::vector<std::string> bodies = {
        "{", "}", "null", "\"x\"", "{\"MeasureInfo\":", std::string(300000, '['), "{\"a\":" + std::string(300000, '{'),
        "{\"MeasureInfo\":[],\"parameters\":{}}", "{\"parameters\":[[[]]],\"sensors\":[{}]}",
        "{\"payload\":{\"payload\":{\"payload\":1}}}", std::string("{\"a\":\"\0\"}", 9), "\xff\xfe{}",
        "{\"sensors\":[\"" + std::string(kMaxResponseBodyBytes / 2, 'a') + "\"]}",
        "{\"x\":1e999999}", "{\"x\":-}", "{\"sensors\":[1,2,3]}",
    };
    // The fixed seed makes every run use the same bodies, so a failure can be repeated. The C++
    // standard defines the output of mt19937 exactly, and taking remainders avoids the library
    // distributions, whose results may vary between implementations.
    std::mt19937 random(20);
    std::vector<std::string> all = bodies;
    for (int i = 0; i < 60; ++i) {
        // Lengths run from 0 to 399, so an empty body is possible too.
        std::string body(random() % 400, ' ');
        const char alphabet[] = "{}[]\":,0123456789.eE-+truefalsnul \\x";
        // The array also holds the terminating zero of the literal; subtracting 1 keeps it out of
        // the draw.
        for (char& c : body) c = alphabet[random() % (sizeof alphabet - 1)];
        all.push_back(body);
    }
    // 16 fixed and 60 random bodies, each sent to three calls, make 228 exchanges on one client.
    // Every call gets fresh output objects, so nothing carries over from an earlier body.
    for (const auto& body : all) {
        dto::LiveDataDto live;
        server.answer(200, body);
        client.FetchLiveData("x", live);
        wireless::AvailableWirelessSensorsResponse available;
        server.answer(200, body);
        client.FetchWirelessSensors(available);
        dto::PhCalibrationDetailsDto details;
        server.answer(200, body);
        client.FetchPhCalibrationDetails("x", "c", details);
    }
    // After all that, an ordinary answer must still be read correctly, which shows that the client
    // remains usable.
    server.answer(200, "{\"sensors\":[]}");
    dto::SensorListDto list;
    EXPECT_EQ(client.FetchSensorList(list), VexApiStatus::kSuccess);
}
