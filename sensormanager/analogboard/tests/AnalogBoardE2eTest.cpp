#include "E2eFixture.h"
#include "Eventually.h"
#include "analogboard/AnalogBoardManager.h"
#include "analogboard/AnalogboardInterface.h"
#include "VEX_HttpServer/ApiJson.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include <csignal>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using korvane::testing::ChildProcess;
using korvane::testing::SimulatorFixture;
using korvane::testsupport::eventually;
using namespace std::chrono_literals;

namespace {

// korvane-sim with one adapter and the analog board, in a private directory.
class AnalogBoardE2e : public SimulatorFixture {
protected:
    void startWithAnalogBoard(const std::string& analogSettings) {
        startSimulatorWith({"--adapters", "1", "--analog", analogSettings});
        analog = sim->valueOf("analog");
        ASSERT_FALSE(analog.empty()) << sim->output();
    }

    std::string analog;
};

}  // namespace

namespace {

uint16_t freePort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

std::pair<int, std::string> http(uint16_t port, const std::string& method, const std::string& path,
                                 const std::string& body = {}) {
    Poco::Net::HTTPClientSession session("127.0.0.1", port);
    Poco::Net::HTTPRequest request(method, path, Poco::Net::HTTPMessage::HTTP_1_1);
    request.setContentLength(static_cast<std::streamsize>(body.size()));
    session.sendRequest(request) << body;
    Poco::Net::HTTPResponse response;
    std::string text;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), text);
    return {response.getStatus(), text};
}

}  // namespace

TEST_F(AnalogBoardE2e, ManagerStartsPollsAndFollowsTheReadings) {
    startWithAnalogBoard("mv=-30,temp=23.5");
    AnalogBoardManager manager;
    ASSERT_EQ(manager.Initialize(analog), 0);
    std::string history;
    EXPECT_TRUE(eventually([&] {
        return (history = control("analog history")).rfind("1,4,2,1282,1280,1301,1024,1024,", 0) == 0;
    })) << history;
    double mv = 0, temperature = 0;
    EXPECT_TRUE(manager.GetLastValues(mv, temperature));
    EXPECT_DOUBLE_EQ(mv, -30.0);
    EXPECT_DOUBLE_EQ(temperature, 23.5);

    EXPECT_EQ(control("analog mv=120.25,temp=30"), "ok\n");
    EXPECT_TRUE(eventually([&] { return manager.GetLastValues(mv, temperature) && mv == 120.25; }));
    EXPECT_DOUBLE_EQ(mv, 120.25);
    EXPECT_DOUBLE_EQ(temperature, 30.0);
    EXPECT_EQ(control("analog bogus=1").rfind("error: ", 0), 0u);

    // A damaged reply is dropped, never read as a value; the board counts as lost.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(control("analog mv=-999,fault=crc,command=1024"), "ok\n");
    EXPECT_TRUE(eventually([&] { return !manager.IsConnected(); }));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Wrong CRC received"), std::string::npos) << err;
    EXPECT_FALSE(manager.GetLastValues(mv, temperature));
    EXPECT_DOUBLE_EQ(mv, 120.25);
    EXPECT_FALSE(manager.IsConnected());
}

TEST_F(AnalogBoardE2e, LateReplyIsNotTakenForTheNextAnswer) {
    startWithAnalogBoard("modes=2:6,mv=7.5");
    AnalogboardInterface client;
    ASSERT_EQ(client.Init(analog), 0);
    EXPECT_EQ(control("analog fault=late,delay=300,command=1282"), "ok\n");
    TrmAnalogMeasConfig config;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(client.GetAnalogMeasConfig(config), -1);
    std::this_thread::sleep_for(200ms);  // the late reply arrives meanwhile and must be dropped
    ::testing::internal::GetCapturedStderr();
    TrmGetMeasurementVals values;
    ASSERT_EQ(client.GetAnalogMeasValues(values), 0);
    EXPECT_EQ(values.mv(), 7.5f);
    ASSERT_EQ(client.GetAnalogMeasConfig(config), 0);
    EXPECT_EQ(config.mode_temp(), PT1000_MODE);
}

TEST_F(AnalogBoardE2e, ProbelinkdBringsUpTheBoardNoticesItsLossAndTakesItBackWhenItAnswers) {
    startWithAnalogBoard("serial=12:345");
    const uint16_t port = freePort();
    probelinkd = std::make_unique<ChildProcess>(
        KORVANE_PROBELINKD_PATH, std::vector<std::string>{"--uartA", uartA, "-a", analog, "--logdir", dir + "/log"},
        std::map<std::string, std::string>{{"KORVANE_SIM_CONTROL", dir + "/ctl"},
                                           {"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}});
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor("Analog board initialized successfully. SW Version: 1.4.12, Serial Number: 12345", 5s))
        << p.output();
    ASSERT_TRUE(p.waitFor("Analog board monitor thread started.", 2s)) << p.output();
    ASSERT_TRUE(p.waitFor("Server started", 5s)) << p.output();
    auto listed = [&] { return http(port, "GET", "/api/v1/sensors").second.find("04b1-12345") != std::string::npos; };
    EXPECT_TRUE(listed());
    EXPECT_EQ(control("analog fault=silence,count=-1"), "ok\n");
    ASSERT_TRUE(p.waitFor("Analog board disconnected. Stopping monitor.", 3s)) << p.output();
    EXPECT_NE(p.output().find("GetAnalogMeasValues: No response received, marking analog board as disconnected."),
              std::string::npos);
    EXPECT_FALSE(listed());
    EXPECT_EQ(http(port, "GET", "/api/v1/sensors/04b1-12345/livedata").first, 404);

    // It answers again: found within the back-off, configuration and calibration read anew.
    const std::string before = control("analog history");
    EXPECT_EQ(control("analog fault=none,mv=-59.16,temp=25"), "ok\n");
    ASSERT_TRUE(p.waitFor("Analog board reconnected after ", 8s)) << p.output();
    EXPECT_EQ(p.count("Analog board initialized successfully."), 2);
    const std::string after = control("analog history").substr(before.size());
    EXPECT_NE(after.find("1,4,2,1282,1301"), std::string::npos) << after;
    EXPECT_TRUE(listed());
    const auto live = http(port, "GET", "/api/v1/sensors/04b1-12345/livedata");
    EXPECT_EQ(live.first, 200) << live.second;
    p.signal(SIGTERM);
    EXPECT_EQ(p.waitExit(8s), 0) << p.output();
}

TEST_F(AnalogBoardE2e, ProbelinkdEndsWhenTheBoardIsNotThere) {
    startWithAnalogBoard("deviceType=1202");
    probelinkd = std::make_unique<ChildProcess>(
        KORVANE_PROBELINKD_PATH, std::vector<std::string>{"--uartA", uartA, "-a", analog, "--logdir", dir + "/log"},
        std::map<std::string, std::string>{{"KORVANE_SIM_CONTROL", dir + "/ctl"}, {"KORVANE_PROBELINKD_HTTP_PORT", "0"}});
    EXPECT_EQ(probelinkd->waitExit(5s), 1) << probelinkd->output();
    EXPECT_NE(probelinkd->output().find("Failed to setup analog board: " + analog), std::string::npos)
        << probelinkd->output();
}


TEST_F(AnalogBoardE2e, ProbelinkdServesTheBoardConfigurationOverHttp) {
    startWithAnalogBoard("serial=12:345");
    const uint16_t port = freePort();
    probelinkd = std::make_unique<ChildProcess>(
        KORVANE_PROBELINKD_PATH, std::vector<std::string>{"--uartA", uartA, "-a", analog, "--logdir", dir + "/log"},
        std::map<std::string, std::string>{{"KORVANE_SIM_CONTROL", dir + "/ctl"},
                                           {"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}});
    ASSERT_TRUE(probelinkd->waitFor("Server started", 5s)) << probelinkd->output();
    const std::string base = "/api/v1/sensors/04b1-12345/analog/";
    const auto config = http(port, "GET", base + "settings");
    ASSERT_EQ(config.first, 200) << config.second;
    EXPECT_NE(config.second.find(R"("modePrimaryMeas": "pH")"), std::string::npos) << config.second;
    EXPECT_NE(config.second.find(R"("modeTemp": "PT1000")"), std::string::npos) << config.second;

    std::string changed = config.second;
    changed.replace(changed.find("\"PT1000\""), 8, "\"NTC30\"");
    EXPECT_EQ(http(port, "POST", base + "settings", changed).first, 200);
    const auto reread = http(port, "GET", base + "settings");
    EXPECT_NE(reread.second.find(R"("modeTemp": "NTC30")"), std::string::npos) << reread.second;
    const std::string history = control("analog history");
    // The start-up default and the write from HTTP.
    std::istringstream codes(history);
    std::string code;
    int writes = 0;
    while (std::getline(codes, code, ',')) writes += std::stoi(code) == ANALOG_SET_CONFIG;
    EXPECT_EQ(writes, 2) << history;

    const auto factory = http(port, "GET", base + "calibration/factoryCalibration");
    EXPECT_EQ(factory.first, 200);
    EXPECT_EQ(factory.second.rfind("{\n  \"payloadType\": \"analogFactoryCalibration\",", 0), 0u) << factory.second;
    EXPECT_EQ(http(port, "GET", "/api/v1/sensors/04b1-99/analog/settings").first, 404);
    EXPECT_EQ(http(port, "GET", "/api/v1/foo").first, 404);
    EXPECT_EQ(http(port, "PUT", base + "settings").first, 405);
    ASSERT_TRUE(probelinkd->waitFor("PUT Request: " + base + "settings, keepAlive off", 2s)) << probelinkd->output();
    const std::string out = probelinkd->output();
    EXPECT_NE(out.find("GET Request: /api/v1/foo, keepAlive off"), std::string::npos);
    // The unknown board identifier was answered by its endpoint, so it is not among them. The
    // response line follows the request line, so give it a moment under load.
    for (int i = 0; i < 200 && probelinkd->count("Response: not handled") < 2; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(probelinkd->count("Response: not handled"), 2);
    EXPECT_NE(out.find("Received request for setting analog measurement config for sensor 04b1-12345"),
              std::string::npos);
    probelinkd->signal(SIGTERM);
    EXPECT_EQ(probelinkd->waitExit(8s), 0) << probelinkd->output();
}

// A stored calibration from before the accepted window was enforced (slope -45 mV/pH) is still
// the one in force: the board's pH is no number, and the default pair does not stand in.
TEST_F(AnalogBoardE2e, ProbelinkdGivesNoPhForAStoredCalibrationOutsideTheWindow) {
    startWithAnalogBoard("serial=12:345,mv=-59.16,temp=25");
    const std::string calId(40, 'a');
    const std::string history = dir + "/.app/korvane-probelinkd/04b1-12345/calib_v3";
    std::filesystem::create_directories(history);
    std::ofstream(history + "/1_" + calId + ".json")
        << R"({"payloadType":"phCalibration","payload":{"calId":")" << calId
        << R"(","completedAt":"2020-01-01T00:00:00Z","userName":"op","bDefault":false,"bValid":true,)"
        << R"("bHmkCal":false,"dSlope":-45,"dOffset":0,"nQuality":1}})";
    const uint16_t port = freePort();
    probelinkd = std::make_unique<ChildProcess>(
        KORVANE_PROBELINKD_PATH, std::vector<std::string>{"--uartA", uartA, "-a", analog, "--logdir", dir + "/log"},
        std::map<std::string, std::string>{{"KORVANE_SIM_CONTROL", dir + "/ctl"}, {"HOME", dir},
                                           {"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}});
    ASSERT_TRUE(probelinkd->waitFor("Server started", 5s)) << probelinkd->output();
    const std::string base = "/api/v1/sensors/04b1-12345/";

    const auto current = http(port, "GET", base + "phCalibration/currentCal");
    ASSERT_EQ(current.first, 200) << current.second;
    RequestDocument cal(current.second);
    ASSERT_TRUE(cal.Root().IsObject()) << current.second;
    EXPECT_DOUBLE_EQ(cal.Root()["payload"]["dSlope"].GetDouble(), -45.0) << current.second;
    EXPECT_TRUE(cal.Root()["payload"]["bValid"].GetBool());

    std::map<std::string, double> values;  // mode -> first value
    EXPECT_TRUE(eventually([&] {
        const auto live = http(port, "GET", base + "livedata");
        if (live.first != 200) return false;
        RequestDocument doc(live.second);
        values.clear();
        for (const auto& parameter : doc.Root()["parameters"].GetArray())
            for (const auto& mode : parameter["modes"].GetArray())
                values[mode["name"].GetString()] = mode["values"][0].GetDouble();
        return std::abs(values["Voltage"] + 59.16) < 0.01;
    })) << probelinkd->output();
    EXPECT_EQ(values["pH"], 1e99) << "the document's form of no number";  // 8.0 with the default pair
    probelinkd->signal(SIGTERM);
    EXPECT_EQ(probelinkd->waitExit(8s), 0) << probelinkd->output();
}
