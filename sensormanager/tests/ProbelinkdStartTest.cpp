#include "E2eFixture.h"

#include <csignal>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;
using korvane::testing::SimulatorFixture;

namespace {
const char* kTwoAdapters =
    R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "B1": {"kind": "cond", "serial": "C1"},
                  "B2": {"kind": "central", "serial": "W9"}}})";
}

class ProbelinkdStart : public SimulatorFixture {};

TEST_F(ProbelinkdStart, RegistersSensorsRenumbersUartBAndStopsOnSigterm) {
    startSimulator(kTwoAdapters);
    startProbelinkd();
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor("Sensor 1:1 PH-SIM 1105-PH1 lifecycle started", 8s)) << p.output();
    // The sensor in the first slot of the second adapter is slot 3 for the manager.
    ASSERT_TRUE(p.waitFor("Sensor 3:1 COND-SIM 3001-C1 lifecycle started", 8s)) << p.output();
    EXPECT_GT(p.count("Send: 2 A.6400#3\\r\\n"), 0);
    EXPECT_GT(p.count("Recv: 2 I.212#3,3,"), 0);
    // Empty slots answer "?" and stay quiet.
    std::this_thread::sleep_for(2500ms);  // monitor rounds that must log nothing for them
    EXPECT_EQ(p.count("_monitorSlot 2:1 invalid response"), 0);
    // The central in the second slot of UART B runs as slot 4.
    EXPECT_TRUE(p.waitFor("_monitorSlot 4:1 wireless central (SW-Ver 1.23) detected", 10s)) << p.output();
    EXPECT_TRUE(p.waitFor("Wireless 4 F001-W9 CENTRAL-SIM lifecycle started", 10s)) << p.output();
    EXPECT_GT(p.count("Send: 2 A.9010#4,0,0,0\\r\\n"), 0);
    EXPECT_GE(p.count("Send: 1 A.9006#2\\r\\n"), 2);

    p.signal(SIGTERM);
    EXPECT_EQ(p.waitExit(8s), 0) << p.output();
    const std::string out = p.output();
    EXPECT_NE(out.find("Termination request"), std::string::npos);
    EXPECT_LT(out.find("Logger shutting down..."), out.find("Done"));
    std::ifstream file(dir + "/log/korvane-probelinkd.log");
    std::string line, last;
    while (std::getline(file, line))
        if (!line.empty()) last = line;
    EXPECT_NE(last.find("Logger shutting down..."), std::string::npos) << last;
}

TEST_F(ProbelinkdStart, TrafficTraceFollowsItsEnvironmentVariable) {
    startSimulator(R"({"adapters": 1, "slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
    struct Case {
        const char* value;
        bool traced;
    } cases[] = {{"<unset>", false}, {"", false}, {"0", false}, {"00", true}, {"false", true}};
    for (const auto& c : cases) {
        startProbelinkd({"--uartA", uartA}, {{"VEX_TRACE_COMM", c.value}});
        auto& p = *probelinkd;
        ASSERT_TRUE(p.waitFor("lifecycle started", 8s)) << c.value << p.output();
        // The firmware query is always traced; the rest only with the switch on.
        EXPECT_EQ(p.count("Send: 1 A.2001\\r\\n"), 1) << c.value;
        EXPECT_EQ(p.count("Recv: 1 I.21#0.63.5\\r\\n") , 1) << c.value;
        EXPECT_EQ(p.count("Send: 1 A.9006#1\\r\\n") > 0, c.traced) << c.value;
        p.signal(SIGTERM);
        EXPECT_EQ(p.waitExit(8s), 0);
    }
}

TEST_F(ProbelinkdStart, OptionsAndInformationalExits) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* expected;
    } cases[] = {
        {{"-h", "-v"}, 0, "  -lp, --listPorts            List available COM ports\n"},
        {{"-v"}, 0, "korvane-probelinkd version 0.9.26 4c0b57f\n"},
        {{"-lp"}, 0, ""},
        {{"--uartA", "/dev/null-a", "--uartB", "/dev/null-a"}, 1, "Please specify different VEX Ports!"},
    };
    for (const auto& c : cases) {
        korvane::testing::ChildProcess p(KORVANE_PROBELINKD_PATH, c.args);
        EXPECT_EQ(p.waitExit(5s), c.status) << c.args[0] << p.output();
        EXPECT_NE(p.output().find(c.expected), std::string::npos) << p.output();
        if (c.args[0] == "-h") { EXPECT_EQ(p.output().find("korvane-probelinkd version"), std::string::npos); }
    }
}

TEST_F(ProbelinkdStart, ResetOptionExitsZeroWhenAdaptersCameBack) {
    startSimulator(kTwoAdapters);
    startProbelinkd({"-r"});
    EXPECT_EQ(probelinkd->waitExit(15s), 0) << probelinkd->output();
    EXPECT_TRUE(probelinkd->waitFor("VEX-Adapter 1 found after reset on USB: 3", 1s)) << probelinkd->output();
}

TEST_F(ProbelinkdStart, AdapterWithOldFirmwareIsRefusedAndTheOtherRuns) {
    startSimulator(R"({"firmware": {"A": "0.55.0"}, "slots": {"A1": {"kind": "ph"}, "B1": {"kind": "cond", "serial": "C1"}}})");
    startProbelinkd();
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor("Sensor 3:1 COND-SIM 3001-C1 lifecycle started", 8s)) << p.output();
    EXPECT_NE(p.output().find("Port 1: adapter firmware 0.55.0 refused (minimum 0.55.1)"), std::string::npos);
    EXPECT_NE(p.output().find("VEX-Adapter 1 port not started: firmware 0.55.0 does not meet the required minimum 0.55.1"),
              std::string::npos);
    EXPECT_EQ(p.count("Send: 1 A.9006"), 0);
    p.signal(SIGTERM);
    EXPECT_EQ(p.waitExit(8s), 0);
}
