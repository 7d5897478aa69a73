// Runtime-settings writes against the simulated sensors: settings named for another cap than the
// one fitted are refused on every route that writes them, and a write that names the settings it
// was decided on lands only while the sensor still holds them.
#include "E2eFixture.h"
#include "Eventually.h"
#include "HttpClient.h"

#include "VEX_HttpServer/ApiJson.h"

#include <cmath>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::testing;
using korvane::testsupport::eventually;

namespace {

// The request paths used below end in these serials: O1 in 7001-O1 and R1 in 2781-R1. Changing a
// serial here means changing the paths too.
const char* kScenario =
    R"({"slots": {"B1": {"kind": "oxygen", "serial": "O1", "value": 200},
                  "B2": {"kind": "ralvik", "serial": "R1", "value": 4456}}})";

const char* kOxygen = "sensors/7001-O1/lyr/runtimeSettings";
// The whole body of a refusal, line feed included, because the tests compare it for equality.
const char* kWrongCap = "Invalid JSON payload\nwrong cap data";

// GoogleTest builds a new fixture object for each test, so each test starts its own simulator and
// service, and no settings carry over from one to the next.
class ProbelinkdRuntimeSettings : public SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(kScenario);
        startProbelinkdServing(port, freeLoopbackPort);
        // A fatal assertion inside a called helper returns only from that helper. Without this
        // check a failed start would go on into the waits below, up to 20 seconds each.
        if (HasFatalFailure()) return;
        // The service may answer before it has read the sensor. Both tests name CS-SIM01 as the
        // fitted cap, so they may begin only once it is reported.
        ASSERT_TRUE(eventually([&] { return capSerial() == "CS-SIM01"; }, 20s)) << get(kOxygen).body;
        ASSERT_TRUE(eventually([&] { return get("sensors/2781-R1/kelRalvik/runtimeSettings").status == 200; }, 20s));
    }

    HttpReply get(const std::string& path) { return httpGet(port, "/api/v1/" + path); }
    HttpReply post(const std::string& path, const std::string& body) { return httpPost(port, "/api/v1/" + path, body); }

    // The oxygen sensor's runtime payload as the sensor manager answers it.
    std::string payloadText(const char* member) {
        // Each call sends a new GET, so two members read one after the other can come from
        // different moments. A failed read comes back as text such as "status 404", which compares
        // unequal in a polling condition instead of being parsed as JSON.
        const auto reply = get(kOxygen);
        if (reply.status != 200) return "status " + std::to_string(reply.status);
        RequestDocument doc(reply.body);
        const auto& value = doc.Root()["payload"][member];
        // A string comes back without its quotes, so it compares directly with a serial; a number
        // comes back as its JSON text, which number() can convert.
        return value.IsString() ? value.GetString() : ToCompactJson(value);
    }
    std::string capSerial() { return payloadText("capSerial"); }
    // std::stod throws std::invalid_argument on the "status ..." text, so a failed read ends the
    // test rather than passing as a value.
    double number(const char* member) { return std::stod(payloadText(member)); }

    // Takes the inside of the payload object without its braces: "t90":45 becomes
    // "payload":{"t90":45}.
    static std::string oxygenWrite(const std::string& members) {
        return R"({"payloadType":"lyrRuntimeSettings","payload":{)" + members + "}}";
    }

    uint16_t port = freeLoopbackPort();
};

TEST_F(ProbelinkdRuntimeSettings, SettingsNamedForAnotherCapAreRefusedOnEveryRouteAndChangeNothing) {
    // Sets the baseline of 1.05 and 45. The refused oxygen row carries 1.02 and 60, so a write
    // applied even in part would show; the accepted rows repeat the baseline, so one pair of
    // checks fits every row.
    ASSERT_EQ(post(kOxygen, oxygenWrite(R"("capSerial":"CS-SIM01","slopeAdjust":1.05,"t90":45)")).status, 200);
    const struct {
        const char* what;
        const char* path;
        std::string body;
        int status;
        const char* answer;
    } cases[] = {
        {"oxygen, another cap", kOxygen, oxygenWrite(R"("capSerial":"CS-OTHER9","slopeAdjust":1.02,"t90":60)"), 400,
         kWrongCap},
        {"amperometric BOD probe, a cap it does not have", "sensors/2781-R1/kelRalvik/runtimeSettings",
         R"({"payloadType":"kelRalvik/runtimeSettings","payload":{"capSerial":"CS-OTHER9","salinityProvidingSensor":"x"}})",
         400, kWrongCap},
        {"oxygen, the fitted cap", kOxygen, oxygenWrite(R"("capSerial":"CS-SIM01","slopeAdjust":1.05,"t90":45)"), 200,
         "Settings applied"},
        {"oxygen, no cap named", kOxygen, oxygenWrite(R"("slopeAdjust":1.05,"t90":45)"), 200, "Settings applied"},
    };
    for (const auto& c : cases) {
        const auto reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.body, c.answer) << c.what;
        // Compared as floats, within a few units in the last place, so that a value that passed
        // through single precision still counts as equal.
        EXPECT_FLOAT_EQ(static_cast<float>(number("slopeAdjust")), 1.05f) << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(number("t90")), 45.0f) << c.what;
    }
    // The refused write to this probe carried "x" for this member, so finding it here would mean
    // that the payload was stored despite the 400.
    RequestDocument bod(get("sensors/2781-R1/kelRalvik/runtimeSettings").body);
    EXPECT_STREQ(bod.Root()["payload"]["salinityProvidingSensor"].GetString(), "");

    // A cap fitted on the sensor itself, with its own slope adjustment: the settings of the cap
    // before are refused on it.
    ASSERT_EQ(control("sensor B1 cap=CS-OTHER9,capSlope=0.97"), "ok\n");
    ASSERT_TRUE(eventually([&] { return capSerial() == "CS-OTHER9"; }, 30s)) << get(kOxygen).body;
    // The slope is polled separately because the new serial may be visible before the slope that
    // belongs to it.
    ASSERT_TRUE(eventually([&] { return std::fabs(number("slopeAdjust") - 0.97) < 1e-4; }, 10s));
    // The same body was answered with 200 in the table above; only the fitted cap has changed
    // since.
    const auto stale = post(kOxygen, oxygenWrite(R"("capSerial":"CS-SIM01","slopeAdjust":1.05,"t90":45)"));
    EXPECT_EQ(stale.status, 400);
    EXPECT_EQ(stale.body, kWrongCap);
    EXPECT_FLOAT_EQ(static_cast<float>(number("slopeAdjust")), 0.97f);
}

TEST_F(ProbelinkdRuntimeSettings, AWriteNamingWhatItReadLandsOnlyWhileTheSensorStillHoldsIt) {
    ASSERT_EQ(post(kOxygen, oxygenWrite(R"("slopeAdjust":1.05,"t90":45)")).status, 200);
    // Matches exactly what the first write left on the sensor. The next write makes it out of date
    // in slopeAdjust and t90 while the cap stays the same.
    const std::string held = R"("heldSettings":{"capSerial":"CS-SIM01","slopeAdjust":1.05,"t90":45})";
    // Another client writes after the read: the write decided on it is refused.
    ASSERT_EQ(post(kOxygen, oxygenWrite(R"("slopeAdjust":1.02,"t90":60)")).status, 200);
    // The last two rows hold the current 1.02 and 60, so only the cap serial can cause their
    // refusal. This shows that the serial is part of the comparison, not just the two values.
    const struct {
        const char* what;
        std::string heldSettings;
    } refused[] = {
        {"values changed since", held},
        {"another cap", R"("heldSettings":{"capSerial":"CS-OTHER9","slopeAdjust":1.02,"t90":60})"},
        {"no cap", R"("heldSettings":{"capSerial":"","slopeAdjust":1.02,"t90":60})"},
    };
    for (const auto& c : refused) {
        // No capSerial stands outside heldSettings, so the wrong-cap refusal with 400 does not
        // come into play and the 409 is due to the held settings alone.
        const auto reply = post(kOxygen, oxygenWrite(R"("slopeAdjust":1.0,"t90":180,)" + c.heldSettings));
        EXPECT_EQ(reply.status, 409) << c.what;
        EXPECT_EQ(reply.body, "Settings changed since they were read") << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(number("slopeAdjust")), 1.02f) << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(number("t90")), 60.0f) << c.what;
    }
    // Decided anew on what the sensor holds now, it lands.
    const auto reply = post(kOxygen, oxygenWrite(R"("slopeAdjust":1.05,"t90":45,)"
                                                 R"("heldSettings":{"capSerial":"CS-SIM01","slopeAdjust":1.02,"t90":60})"));
    // All three held members match the sensor, so the write takes it from 1.02 and 60 to 1.05 and
    // 45.
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_FLOAT_EQ(static_cast<float>(number("slopeAdjust")), 1.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(number("t90")), 45.0f);
    // A condition that is no object is a payload error.
    EXPECT_EQ(post(kOxygen, oxygenWrite(R"("slopeAdjust":1.0,"t90":180,"heldSettings":1)")).status, 400);
}

}  // namespace
