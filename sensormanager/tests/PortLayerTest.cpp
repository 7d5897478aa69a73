#include "ChildProcess.h"
#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/VEX_Comm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}
}  // namespace

// The port layer in this process against the simulator on real pseudo-terminals.
TEST(PortLayer, MonitorsRegisterSensorsOnBothPortsAndAccessFunctionsReachThem) {
    char pattern[] = "/tmp/korvane-port-layer.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string scenario = dir + "/s.json";
    std::ofstream(scenario) << R"({"slots": {"A1": {"kind": "turbidity", "serial": "T1", "historyRecords": 2},
                                            "B2": {"kind": "ph", "serial": "P1"}}})";
    korvane::testing::ChildProcess sim(KORVANE_SIM_PATH, {"--scenario", scenario, "--control", ""});
    ASSERT_TRUE(sim.waitFor("ready", 5s));
    SetPortName(0, sim.valueOf("uartA"));
    SetPortName(1, sim.valueOf("uartB"));
    ASSERT_TRUE(serialOpen(0, 38400));
    ASSERT_TRUE(serialOpen(1, 38400));
    std::string reply;
    EXPECT_FALSE(Send("A.2001\r\n", reply, 2, false));
    EXPECT_FALSE(Send("A.2001\r\n", reply, 0, false));  // not started yet

    const auto results = VEX_Init({0, 1});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].firmwareRefused);
    ASSERT_TRUE(waitUntil([] { return VEX_IsSensorPresent("9001-T1") && VEX_IsSensorPresent("1105-P1"); }, 10s));

    EXPECT_EQ(VEX_GetSensorChannel("9001-T1"), 3);  // slot 0
    EXPECT_EQ(VEX_GetSensorChannel("1105-P1"), 4);  // slot 3, second slot of UART B
    EXPECT_EQ(VEX_GetSensorChannel("nope"), 0);
    VEX_SENSOR_IDENTITY identity;
    EXPECT_EQ(VEX_GetSensorIdentity("9001-T1", identity), 5);
    EXPECT_EQ(identity.typeWord, 0x9001);
    float value = 0, temperature = 0;
    EXPECT_TRUE(VEX_GetMeasurementValues("1105-P1", value, temperature));
    EXPECT_FLOAT_EQ(temperature, 25.0f);

    // A turbidity record is 36 bytes: the rest of the caller's record stays untouched.
    uint8_t record[40];
    std::memset(record, 0xEE, sizeof record);
    EXPECT_EQ(VEX_GetCalibrationRecord4("9001-T1", record, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 20), "factory");  // user name of a factory record
    EXPECT_EQ(record[35], 0x00);
    EXPECT_EQ(record[36], 0xEE);
    EXPECT_EQ(record[39], 0xEE);
    EXPECT_EQ(VEX_GetCalibrationRecord4("9001-T1", record, 1), 2);
    EXPECT_EQ(VEX_GetCalibrationRecord4("9001-T1", record, 2), 0);
    EXPECT_EQ(VEX_GetCalibrationRecord4("nope", record, 0), 0);
    uint64_t flags = 0;
    EXPECT_TRUE(VEX_TurbMeasurementFlagsValid("9001-T1", flags));
    EXPECT_TRUE(VEX_SetAutoRead("1105-P1", true, false));
    EXPECT_TRUE(VEX_IsAutoReadActive("1105-P1"));

    // UART B: the caller addresses slot 4, the adapter sees #2, the reply comes back as #4.
    ASSERT_TRUE(Send("A.9006#4\r\n", reply, 1, false));
    EXPECT_EQ(reply.compare(0, 9, "I.9010#4,"), 0) << reply;

    VEX_DeinitAll();
    EXPECT_FALSE(VEX_IsSensorPresent("9001-T1"));
    EXPECT_FALSE(Send("A.2001\r\n", reply, 0, false));  // stopped
    serialClose(0);
    serialClose(1);
    std::filesystem::remove_all(dir);
}

TEST(PortLayer, SlotRenumberingOnlyTouchesASingleDigitNearTheStart) {
    struct Case {
        const char* text;
        int port;
        bool toAdapter;
        const char* expected;
    } cases[] = {
        {"A.9006#3\r\n", 1, true, "A.9006#1\r\n"},   {"A.9006#4:2\r\n", 1, true, "A.9006#2:2\r\n"},
        {"A.9006#3\r\n", 0, true, "A.9006#3\r\n"},   {"I.9010#1,x\r\n", 1, false, "I.9010#3,x\r\n"},
        {"A.90060#3\r\n", 1, true, "A.90060#3\r\n"}, {"A.9006#34\r\n", 1, true, "A.9006#34\r\n"},
        {"I.2#2,1,AB\r\n", 1, false, "I.2#4,1,AB\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(RenumberForPort(c.text, c.port, c.toAdapter), c.expected) << c.text;
}

TEST(PortLayer, AThrowingMonitorTaskLeavesThePortRestartable) {
    korvane::testing::ChildProcess sim(KORVANE_SIM_PATH, {"--adapters", "1", "--control", ""});
    ASSERT_TRUE(sim.waitFor("ready", 5s));
    SetPortName(0, sim.valueOf("uartA"));
    ASSERT_TRUE(serialOpen(0, 38400));
    std::atomic<int> runs{0};
    SetSlotMonitor([&](Poco::Event*, int, int, int) {
        ++runs;
        throw std::runtime_error("monitor failure");
    });
    ASSERT_FALSE(VEX_Init({0})[0].firmwareRefused);
    ASSERT_TRUE(waitUntil([&] { return runs == 2; }, 2s));
    VEX_DeinitPort(0);  // neither rethrows nor leaves the port stopping
    EXPECT_TRUE(VEX_Comm::instance().IsStopped(0));
    SetSlotMonitor(nullptr);
    EXPECT_FALSE(VEX_InitPort(0).firmwareRefused);
    EXPECT_FALSE(VEX_Comm::instance().IsStopped(0));
    VEX_DeinitAll();
    serialClose(0);
}
