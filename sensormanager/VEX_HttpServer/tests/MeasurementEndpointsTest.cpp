/*
 * Checks the measurement and calculation endpoints on a manager whose sensors and ralvix object
 * the tests set directly. A case puts a state or a result code in place, sends a request through
 * get or post, and compares the answer's status or exact text. Requests of one test build on each
 * other: what an earlier one stored is what a later one reads.
 */
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"

using namespace korvane::testing;

TEST_F(HttpApiTest, BodProbeMeasurementStatusAndAutoRead) {
    auto bod = manager->addSensor("BOD", 9, 1);
    bod->parameters = {{"DissolvedOxygen", {{"Concentration", {{"mg/l", 8.25}}}}}};
    // Here only for the table row that asks a pH sensor for an AutoRead.
    manager->addSensor("PH", 1, 2);
    // States 5 and 7 share one text and 12 falls to UNKNOWN; error 9 falls to "unknown error",
    // while 0 gives an empty string.
    struct StateCase {
        int state;
        int error;
        const char* text;
        const char* errorText;
    } states[] = {{0, 0, "IDLE", ""},
                  {2, 0, "AR_DONE", ""},
                  {5, 1, "CALIBRATION_IN_PROGRESS", "user canceled"},
                  {7, 9, "CALIBRATION_IN_PROGRESS", "unknown error"},
                  {12, 0, "UNKNOWN", ""}};
    for (const auto& c : states) {
        ralvix->status = {c.state, 0, 0, c.error};
        const auto reply = get("sensors/BOD/kelRalvik/measurement/status");
        EXPECT_EQ(reply.body, std::string("{\n  \"payloadType\": \"measurement/status\",\n  \"payloadVersion\": \"0.0.1\",\n"
                                          "  \"payload\": {\n    \"state\": \"") +
                                  c.text + "\",\n    \"error\": \"" + c.errorText + "\"\n  }\n}");
    }
    // The same result code reads differently by action: 0 is 202 for a start but 200 for a cancel.
    // The PH row also has result 0 and still expects 418, so the kind of sensor counts before the
    // result.
    struct Case {
        const char* path;
        int result;
        int status;
        const char* answer;
    } cases[] = {
        {"sensors/BOD/kelRalvik/measurement/doAutoread", 0, 202, "AutoRead started"},
        {"sensors/BOD/kelRalvik/measurement/doAutoread", 1, 200, "AutoRead already in progress"},
        {"sensors/BOD/kelRalvik/measurement/doAutoread", 2, 409, "Cannot start AutoRead in current state"},
        {"sensors/BOD/kelRalvik/measurement/doCancel", 0, 200, "AutoRead canceled"},
        {"sensors/BOD/kelRalvik/measurement/doCancel", 2, 409, "Cannot cancel AutoRead in current state"},
        {"sensors/PH/kelRalvik/measurement/doAutoread", 0, 418, "Sensor is not a Ralvix Sensor"},
    };
    for (const auto& c : cases) {
        ralvix->result = c.result;
        const auto reply = post(c.path, "");
        EXPECT_EQ(reply.status, c.status) << c.path << c.result;
        EXPECT_EQ(reply.body, c.answer) << c.path << c.result;
    }

    auto reply = get("sensors/BOD/kelRalvik/measurement/autoreadResult");
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.body, "No AutoRead result available (state is not AR_DONE)");
    ralvix->autoReadDone = true;
    ralvix->autoRead = {180.5f, 21.25f};
    reply = get("sensors/BOD/kelRalvik/measurement/autoreadResult");
    ASSERT_EQ(reply.status, 200);
    RequestDocument doc(reply.body);
    EXPECT_STREQ(doc.Root()["payloadType"].GetString(), "measurement/autoreadResult");
    EXPECT_STREQ(doc.Root()["payloadVersion"].GetString(), "0.1.0");
    EXPECT_STREQ(doc.Root()["parameters"][0]["name"].GetString(), "DissolvedOxygen");
    // Fetching the result is also expected to leave it in the sensor. 180.5 and 21.25 are exact in
    // binary, so the floats set above equal these doubles.
    EXPECT_EQ(bod->measurement, (std::pair<double, double>{180.5, 21.25}));
}

TEST_F(HttpApiTest, CalculationDefaultsAreReadAndSet) {
    auto reply = get("calculation/defaultValues");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "default values are not available");
    // Refused are a foreign payloadType, a temperature given as a string, a missing one and a root
    // that is no object. The last row has no payloadType and is accepted: the member may be left
    // out, but not be wrong.
    struct Case {
        const char* body;
        int status;
        const char* answer;
    } cases[] = {
        {R"({"payloadType":"other","payload":{"temperatureInCelsius":30}})", 400, "the content of payload is mal-formatted"},
        {R"({"payload":{"temperatureInCelsius":"30"}})", 400, "the content of payload is mal-formatted"},
        {R"({"payload":{}})", 400, "the content of payload is mal-formatted"},
        {"[1]", 400, "the content of payload is mal-formatted"},
        {R"({"payload":{"temperatureInCelsius":20}})", 200, ""},
    };
    for (const auto& c : cases) {
        const auto r = post("calculation/defaultValues", c.body);
        EXPECT_EQ(r.status, c.status) << c.body;
        EXPECT_EQ(r.body, c.answer) << c.body;
    }
    reply = get("calculation/defaultValues");
    EXPECT_EQ(reply.status, 200);
    // The integer 20 that was posted comes back as a floating-point number, 20.0.
    EXPECT_EQ(reply.body, "{\n  \"payloadType\": \"calculation/defaultValues\",\n  \"payloadVersion\": \"0.0.1\",\n"
                          "  \"payload\": {\n    \"temperatureInCelsius\": 20.0\n  }\n}");
}
