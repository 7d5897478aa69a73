// Calibrations posted over HTTP as the backend posts them, stored on the simulated sensors and
// read back; the ones the sensor's conversion would not use are refused.
#include "E2eFixture.h"
#include "HttpClient.h"

#include "VEX_HttpServer/ApiJson.h"

#include <Poco/Net/StreamSocket.h>


#include <csignal>
#include <functional>
#include <cmath>
#include <ctime>
#include <sstream>
#include <iomanip>
#include <fstream>
#include <filesystem>
#include <regex>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;
using namespace korvane::testing;

namespace {

// Constant readings: pH at 8.0 with the default calibration, 1413 µS, air.
const char* kScenario =
    R"({"slots": {"A1": {"kind": "ph", "serial": "PH1", "value": -59.16},
                  "A2": {"kind": "cond", "serial": "C1", "value": 1413},
                  "B1": {"kind": "oxygen", "serial": "O1", "value": 200},
                  "B2": {"kind": "ralvik", "serial": "R1", "value": 4456}}})";

const char* kCompleted = R"("completedAt":"2026-03-01T10:00:00Z","userName":"op")";

std::string phCalibration(double slope, double offset) {
    char text[256];
    std::snprintf(text, sizeof text,
                  R"({"payloadType":"phCalibration","payload":{%s,"bDefault":false,"bValid":true,"bHmkCal":false,"dSlope":%g,)"
                  R"("dOffset":%g,"nQuality":3}})",
                  kCompleted, slope, offset);
    return text;
}

std::string condCalibration(double cell) {
    char text[320];
    std::snprintf(text, sizeof text,
                  R"({"payloadType":"condCalibration","payload":{%s,"bValid":true,"cellConstant":%g,)"
                  R"("measurements":[{"dConductance":1413,"dTemperature":25}]}})",
                  kCompleted, cell);
    return text;
}

class ProbelinkdCalibration : public SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(kScenario);
        startProbelinkdServing(port, freeLoopbackPort, probelinkdEnvironment());
        if (HasFatalFailure()) return;
        for (int i = 0; i < 150 && listed() < 4; ++i) std::this_thread::sleep_for(100ms);
        ASSERT_EQ(listed(), 4u) << get("sensors").body;
        // Ready for calibrations once each sensor's history has been read.
        for (const char* id : {"1105-PH1", "3001-C1", "7001-O1"})
            for (int i = 0; i < 100 && calibrationList(id).find("\"payload\": []") != std::string::npos; ++i)
                std::this_thread::sleep_for(100ms);
    }

    virtual std::map<std::string, std::string> probelinkdEnvironment() { return {}; }

    std::size_t listed() {
        RequestDocument list(get("sensors").body);
        return list.Root().IsObject() && list.Root().HasMember("sensors") ? list.Root()["sensors"].Size() : 0;
    }

    HttpReply get(const std::string& path) { return httpGet(port, "/api/v1/" + path); }
    HttpReply post(const std::string& path, const std::string& body) { return httpPost(port, "/api/v1/" + path, body); }

    // The payload of the sensor's current calibration, compact.
    std::string current(const std::string& id, const std::string& kind) {
        const auto reply = get("sensors/" + id + "/" + kind + "/currentCal");
        if (reply.status != 200) return "status " + std::to_string(reply.status);
        RequestDocument doc(reply.body);
        return ToCompactJson(doc.Root()["payload"]);
    }

    std::string calibrationList(const std::string& id) { return get("sensors/" + id + "/calibrationList").body; }

    // Posts a conductivity record of this cell constant to the sensor with the header lines, its
    // last byte held back while whileHeld runs, and expects the status: applied (200), or the
    // sensor's calibration and history as they were.
    void postCellHeld(const std::string& id, double cell, const std::vector<std::string>& headers,
                      const std::function<void()>& whileHeld, int status, const std::string& what) {
        const std::string before = current(id, "condCalibration"), listBefore = calibrationList(id);
        EXPECT_EQ(rawPost(port, "/api/v1/sensors/" + id + "/condCalibration", headers, condCalibration(cell), whileHeld),
                  status) << what;
        if (status == 200) {
            EXPECT_FLOAT_EQ(static_cast<float>(currentNumber(id, "condCalibration", "cellConstant")),
                            static_cast<float>(cell)) << what;
            return;
        }
        EXPECT_EQ(current(id, "condCalibration"), before) << what;
        EXPECT_EQ(calibrationList(id), listBefore) << what;
    }

    // A number of the current calibration's payload.
    double currentNumber(const std::string& id, const std::string& kind, const char* member) {
        RequestDocument doc(get("sensors/" + id + "/" + kind + "/currentCal").body);
        return doc.Root()["payload"][member].GetDouble();
    }

    uint16_t port = freeLoopbackPort();
};

// The value of a parameter's mode in a live-data document.
double liveValue(const std::string& document, const char* mode) {
    RequestDocument live(document);
    for (const auto& mode_ : live.Root()["parameters"][0]["modes"].GetArray())
        if (std::string(mode_["name"].GetString()) == mode) return mode_["values"][0].GetDouble();
    return -1e9;
}

}  // namespace

TEST_F(ProbelinkdCalibration, PhCalibrationsOutsideTheConversionWindowAreRefusedAndUsableOnesStored) {
    const std::string id = "1105-PH1";
    // The sensor starts on its factory calibration.
    EXPECT_NE(current(id, "phCalibration").find(R"("bDefault":true)"), std::string::npos) << current(id, "phCalibration");
    struct Case {
        double slope, offset;
        int status;
    } cases[] = {
        {-62, 0, 200}, {-62.01, 0, 422}, {-50, 0, 200},  {-49.99, 0, 422}, {-58, 45, 200},  {-58, 45.01, 422},
        {-58, -45, 200}, {-58, -45.01, 422}, {0, 0, 422}, {1, 0, 400},    {-58, 101, 400}, {-58, 5, 200},
    };
    for (const auto& c : cases) {
        const std::string before = current(id, "phCalibration"), listBefore = calibrationList(id);
        const auto reply = post("sensors/" + id + "/phCalibration", phCalibration(c.slope, c.offset));
        EXPECT_EQ(reply.status, c.status) << c.slope << " " << c.offset << ": " << reply.body;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, "Calibration successfully stored");
            EXPECT_FLOAT_EQ(static_cast<float>(currentNumber(id, "phCalibration", "dSlope")), static_cast<float>(c.slope));
            EXPECT_NE(calibrationList(id), listBefore);
            continue;
        }
        if (c.status == 422) { EXPECT_EQ(reply.body.rfind("Calibration not usable: ", 0), 0u) << reply.body; }
        EXPECT_EQ(current(id, "phCalibration"), before) << c.slope << " " << c.offset;
        EXPECT_EQ(calibrationList(id), listBefore);
    }
    // The last one (-58 mV/pH, 5 mV) is the one the readings use.
    EXPECT_NEAR(liveValue(get("sensors/" + id + "/livedata").body, "pH"), (-59.16 - 5) / -58.0 + 7, 1e-3);
    RequestDocument list(calibrationList(id));
    const std::string newest = list.Root()["payload"][0].GetString();
    const auto record = get("sensors/" + id + "/phCalibration/" + newest);
    ASSERT_EQ(record.status, 200);
    EXPECT_NE(record.body.find(R"("userName": "op")"), std::string::npos) << record.body;
    EXPECT_EQ(probelinkd->count("Calibration of sensor"), 0) << probelinkd->output();
}

TEST_F(ProbelinkdCalibration, ConductivityCellConstantsOutsideTheCellWindowAreRefusedUnlessTheManualOneIsUsed) {
    const std::string id = "3001-C1";
    // With the manual cell constant in use the calibrated one does not reach the readings.
    ASSERT_EQ(post("sensors/" + id + "/condCalibration", condCalibration(0.3)).status, 200);
    const auto settings = post("sensors/" + id + "/conductivity/settings",
                               R"({"payloadType":"condSettings","payload":{"isOnDefault":false,)"
                               R"("useManualSetCellConstant":false}})");
    ASSERT_EQ(settings.status, 200) << settings.body;
    struct Case {
        double cell;
        int status;
    } cases[] = {{0.45, 200}, {0.449, 422}, {0.5, 200}, {0.501, 422}, {0.95, 422}, {0.48, 200}};
    for (const auto& c : cases) {
        const std::string before = current(id, "condCalibration"), listBefore = calibrationList(id);
        const auto reply = post("sensors/" + id + "/cond/calibration", condCalibration(c.cell));
        EXPECT_EQ(reply.status, c.status) << c.cell << ": " << reply.body;
        if (c.status == 200) {
            EXPECT_FLOAT_EQ(static_cast<float>(currentNumber(id, "condCalibration", "cellConstant")),
                            static_cast<float>(c.cell));
            continue;
        }
        char reason[120];
        std::snprintf(reason, sizeof reason, "Calibration not usable: cell constant %g 1/cm must lie within 0.45 to 0.5 1/cm",
                      c.cell);
        EXPECT_EQ(reply.body, reason);
        EXPECT_EQ(current(id, "condCalibration"), before);
        EXPECT_EQ(calibrationList(id), listBefore);
    }
    // 1413 µS in a cell of 0.48/cm at 25 °C.
    EXPECT_NEAR(liveValue(get("sensors/" + id + "/livedata").body, "Conductivity"), 1413 * 0.48, 1.0);
}

// Record writes that reach the sensor manager late, as one held on its way does: one within its
// caller's time left is stored; one that waited past it, by a moment or by seconds, is refused
// and leaves the sensor's calibration and history as they were. Only the exact form of the time
// left reads, named once; a wall-clock deadline is no longer taken.
TEST_F(ProbelinkdCalibration, ACalibrationWrittenAfterItsCallersTimeLeftIsNeverApplied) {
    const std::string id = "3001-C1";
    const std::string stamp = "Korvane-Deadline: 2099-01-01T00:00:00.000Z";
    struct Case {
        const char* what;
        std::vector<std::string> headers;
        std::chrono::milliseconds held;
        int status;
    } cases[] = {
        {"5 s left", {"Korvane-Time-Left: 5000"}, 0ms, 200},
        {"none named", {}, 0ms, 200},
        {"held past its 300 ms", {"Korvane-Time-Left: 300"}, 600ms, 412},
        {"held within its 3 s", {"Korvane-Time-Left: 3000"}, 600ms, 200},
        {"nothing left", {"Korvane-Time-Left: 0"}, 0ms, 412},
        {"the largest", {"Korvane-Time-Left: 999999999"}, 0ms, 200},
        {"a 0xFF byte before", {"Korvane-Time-Left: \xff" "5000"}, 0ms, 400},
        {"a 0xFF byte after", {"Korvane-Time-Left: 5000\xff"}, 0ms, 400},
        {"a space inside", {"Korvane-Time-Left: 50 00"}, 0ms, 400},
        {"named twice", {"Korvane-Time-Left: 5000", "Korvane-Time-Left: 5000"}, 0ms, 400},
        {"named twice, the first passed", {"Korvane-Time-Left: 0", "korvane-time-left: 5000"}, 0ms, 400},
        {"ten digits", {"Korvane-Time-Left: 1000000000"}, 0ms, 400},
        {"past 64 bits", {"Korvane-Time-Left: 99999999999999999999999"}, 0ms, 400},
        {"negative", {"Korvane-Time-Left: -1"}, 0ms, 400},
        {"a sign", {"Korvane-Time-Left: +5000"}, 0ms, 400},
        {"a fraction", {"Korvane-Time-Left: 5000.5"}, 0ms, 400},
        {"a leading zero", {"Korvane-Time-Left: 05000"}, 0ms, 400},
        {"empty", {"Korvane-Time-Left:"}, 0ms, 400},
        {"a wall-clock deadline", {stamp}, 0ms, 400},
        {"a wall-clock deadline beside a time left", {"Korvane-Time-Left: 5000", stamp}, 0ms, 400},
    };
    double cell = 0.40;
    for (const auto& c : cases) {
        cell += 0.002;
        postCellHeld(id, cell, c.headers, [&] { std::this_thread::sleep_for(c.held); }, c.status, c.what);
    }
}

TEST_F(ProbelinkdCalibration, OxygenAndAmperometricBodCalibrationsAreStoredAndReadBack) {
    // The cap the sensor reports is the one the backend names in its calibration.
    const auto runtime = get("sensors/7001-O1/lyr/runtimeSettings");
    ASSERT_EQ(runtime.status, 200) << runtime.body;
    const std::string lyr = std::string(R"({"payloadType":"lyrCalibration","payload":{)") + kCompleted +
                            R"(,"bValid":true,"dSlopeAdjust":1.02,"capSerial":"CS-SIM01","capName":"CAP-SIM",)"
                            R"("measurements":[]}})";
    auto reply = post("sensors/7001-O1/lyrCalibration", lyr);
    ASSERT_EQ(reply.status, 200) << reply.body << probelinkd->output();
    EXPECT_FLOAT_EQ(static_cast<float>(currentNumber("7001-O1", "lyrCalibration", "dSlopeAdjust")), 1.02f);
    RequestDocument list(calibrationList("7001-O1"));
    ASSERT_GE(list.Root()["payload"].Size(), 2u);
    EXPECT_EQ(get(std::string("sensors/7001-O1/lyrCalibration/") + list.Root()["payload"][0].GetString()).status, 200);

    // The class-2 amperometric probe: its runtime settings, its sensor class and an accepted
    // return to its factory calibration, kept by the manager.
    reply = get("sensors/2781-R1/kelRalvik/runtimeSettings");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_NE(reply.body.find("RalVIK Yellow"), std::string::npos) << reply.body;
    const auto live = get("sensors/2781-R1/livedata");
    ASSERT_EQ(live.status, 200);
    EXPECT_NE(live.body.find(R"("name": "DissolvedOxygen")"), std::string::npos) << live.body;
    EXPECT_GT(liveValue(live.body, "PartialPressure"), 100.0) << live.body;
    reply = post("sensors/2781-R1/kelRalvik/calibration",
                 std::string(R"({"payloadType":"kelRalvik/calibration","payload":{)") + kCompleted + R"(,"bDefault":true}})");
    ASSERT_EQ(reply.status, 202) << reply.body;
    std::string state;
    for (int i = 0; i < 100 && state != "IDLE"; ++i, std::this_thread::sleep_for(50ms)) {
        RequestDocument status(get("sensors/2781-R1/kelRalvik/calibration/status").body);
        state = status.Root()["payload"]["state"].GetString();
    }
    EXPECT_EQ(state, "IDLE");
    const auto stored = get("sensors/2781-R1/kelRalvik/calibration/currentCal");
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find(R"("bDefault": true)"), std::string::npos) << stored.body;
    RequestDocument kept(calibrationList("2781-R1"));
    ASSERT_EQ(kept.Root()["payload"].Size(), 1u);
    EXPECT_EQ(get(std::string("sensors/2781-R1/kelRalvik/calibration/") + kept.Root()["payload"][0].GetString()).status,
              200);
}

TEST_F(ProbelinkdCalibration, LiveDataFollowsEverySettingsChangeAndComesBackByteForByte) {
    const std::string path = "sensors/1105-PH1/livedata";
    // The live data, less the time of the answer, which is each answer's own.
    const auto get = [this](const std::string& target) {
        auto reply = ProbelinkdCalibration::get(target);
        reply.body = std::regex_replace(reply.body, std::regex(R"("answeredAtMs": \d+)"), R"("answeredAtMs": 0)");
        return reply;
    };
    const char* original = R"({"payloadType":"phSettings","payload":{"isOnDefault":true,"sensorName":"Bench 1"}})";
    ASSERT_EQ(post("sensors/1105-PH1/ph/settings", original).status, 200);
    const std::string first = get(path).body;
    EXPECT_NE(first.find(R"("sensorName": "Bench 1")"), std::string::npos) << first;
    ASSERT_EQ(get(path).body, first);
    const auto changed = post("sensors/1105-PH1/ph/settings",
                              R"({"payloadType":"phSettings","payload":{"isOnDefault":false,"sensorName":"Bench 2",)"
                              R"("calIntervalInDays":14}})");
    ASSERT_EQ(changed.status, 200) << changed.body;
    const std::string after = get(path).body;
    EXPECT_NE(after.find(R"("sensorName": "Bench 2")"), std::string::npos) << after;
    EXPECT_NE(after.find(R"("calIntervalInDays": 14)"), std::string::npos) << after;
    ASSERT_EQ(post("sensors/1105-PH1/ph/settings", original).status, 200);
    EXPECT_EQ(get(path).body, first);
    // A new calibration reaches the readings at once.
    ASSERT_EQ(post("sensors/1105-PH1/phCalibration", phCalibration(-58, 5)).status, 200);
    EXPECT_NEAR(liveValue(get(path).body, "pH"), (-59.16 - 5) / -58.0 + 7, 1e-3);
}

namespace {

// korvane-probelinkd on a wall clock the test moves (libfaketime: an offset from the true time,
// read from a file at every call), its steady clock untouched.
class ProbelinkdOnAMovedClock : public ProbelinkdCalibration {
protected:
    std::map<std::string, std::string> probelinkdEnvironment() override {
        setWallClockOffset("+0");
        return {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"},
                {"FAKETIME_TIMESTAMP_FILE", dir + "/faketime"},
                {"FAKETIME_NO_CACHE", "1"},
                {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}};
    }

    // Seconds from the true time, signed ("-3600").
    void setWallClockOffset(const std::string& offset) {
        const std::string file = dir + "/faketime";
        std::ofstream(file + ".new") << offset << "\n";
        std::filesystem::rename(file + ".new", file);
    }

    // How far the sensor manager's wall clock stood from the true one when it logged its last
    // refusal, in seconds.
    double secondsOffAtLastRefusal() {
        const std::string out = probelinkd->output();
        const std::size_t at = out.rfind(" refused: ");
        const std::size_t line = out.rfind("\n[", at);
        if (at == std::string::npos || line == std::string::npos) return 1e9;
        std::tm logged{};
        std::istringstream(out.substr(line + 2, 19)) >> std::get_time(&logged, "%Y-%m-%d %H:%M:%S");
        return std::difftime(timegm(&logged), std::time(nullptr));
    }
};

}  // namespace

// Writes that wait inside the sensor manager (held on their way there, their body not yet all
// in) while its wall clock is set back an hour, or on a clock 15 s ahead of or behind the
// caller's: a write within its time left is applied, one past it is refused and changes nothing.
TEST_F(ProbelinkdOnAMovedClock, AWriteIsJudgedByTheTimeItWaitedWhateverTheWallClockDoes) {
    const std::string id = "3001-C1";
    struct Case {
        const char* what;
        const char* offsetBefore;
        const char* offsetWhileHeld;
        const char* timeLeft;
        std::chrono::milliseconds held;
        int status;
        double secondsOff;  // the wall clock's at the refusal
    } cases[] = {
        {"set back an hour while held past its time left", "+0", "-3600", "1500", 2500ms, 412, -3600},
        {"set back an hour while held within it", "+0", "-3600", "9000", 1000ms, 200, 0},
        {"15 s ahead, within it", "+15", "+15", "3000", 0ms, 200, 0},
        {"15 s ahead, held past it", "+15", "+15", "500", 1000ms, 412, 15},
        {"15 s behind, within it", "-15", "-15", "3000", 0ms, 200, 0},
        {"15 s behind, held past it", "-15", "-15", "500", 1000ms, 412, -15},
    };
    double cell = 0.40;
    for (const auto& c : cases) {
        cell += 0.01;
        setWallClockOffset(c.offsetBefore);
        const auto held = [&] {
            std::this_thread::sleep_for(c.held / 2);
            setWallClockOffset(c.offsetWhileHeld);
            std::this_thread::sleep_for(c.held / 2);
        };
        postCellHeld(id, cell, {std::string("Korvane-Time-Left: ") + c.timeLeft}, held, c.status, c.what);
        if (c.status != 200) EXPECT_NEAR(secondsOffAtLastRefusal(), c.secondsOff, 3.0) << c.what;
    }
}

// The server's time-outs run on the steady clock: a request head that comes in two parts with
// the wall clock set an hour ahead between them is answered, and one left unfinished while the
// clock is set an hour back is closed at the head's time-out (10 s) all the same.
TEST_F(ProbelinkdOnAMovedClock, TheServersTimeOutsHoldWhateverTheWallClockDoes) {
    const std::string head = "GET /api/v1/sensors HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const auto answerOf = [](Poco::Net::StreamSocket& client) {
        client.setReceiveTimeout(Poco::Timespan(15, 0));
        std::string answer;
        char buffer[4096];
        for (int n = 0; answer.find("\r\n\r\n") == std::string::npos &&
                        (n = client.receiveBytes(buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
        return answer;
    };
    Poco::Net::StreamSocket ahead(Poco::Net::SocketAddress("127.0.0.1", port));
    ahead.sendBytes(head.data(), static_cast<int>(head.size()));
    setWallClockOffset("+3600");
    std::this_thread::sleep_for(500ms);
    ahead.sendBytes("\r\n", 2);
    EXPECT_EQ(answerOf(ahead).rfind("HTTP/1.1 200", 0), 0u);

    Poco::Net::StreamSocket back(Poco::Net::SocketAddress("127.0.0.1", port));
    back.sendBytes(head.data(), static_cast<int>(head.size()));
    const auto sent = std::chrono::steady_clock::now();
    setWallClockOffset("-3600");
    EXPECT_EQ(answerOf(back), "");  // closed without an answer
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 12s);
}
