#include "E2eFixture.h"

#include <csignal>

using namespace std::chrono_literals;
using korvane::testing::SimulatorFixture;

namespace {
std::string phScenario(const std::string& faults) {
    return R"({"adapters": 1, "slots": {"A1": {"kind": "ph", "serial": "PH1"}}, "faults": [)" + faults + "]}";
}
const char* kStarted = "Sensor 1:1 PH-SIM 1105-PH1 lifecycle started";
const char* kEnded = "Sensor 1:1 PH-SIM 1105-PH1 lifecycle ended";
}  // namespace

class ProbelinkdFaults : public SimulatorFixture {
protected:
    void run(const std::string& faults) {
        startSimulator(phScenario(faults));
        startProbelinkd({"--uartA", uartA});
    }
    void expectCleanStop() {
        probelinkd->signal(SIGTERM);
        EXPECT_EQ(probelinkd->waitExit(10s), 0) << probelinkd->output();
    }
};

TEST_F(ProbelinkdFaults, ThreeInvalidRepliesRemoveTheSensorUntilItIsFoundAgain) {
    run(R"({"type": "garbage", "adapter": "A", "slot": 1, "at": 4, "count": 6})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor(kStarted, 8s)) << p.output();
    ASSERT_TRUE(p.waitFor(kEnded, 10s)) << p.output();
    EXPECT_GE(p.count("getConnectedSensor invalid response #~garbage~#"), 3);
    EXPECT_TRUE(p.waitForCount(kStarted, 2, 15s)) << p.output();
    expectCleanStop();
}

// A central that answers its identity check with rubbish more than five times in a row leaves
// service at once and its adapter is power-cycled; the same rubbish is logged once.
TEST_F(ProbelinkdFaults, ACentralGivingInvalidRepliesIsDroppedAndItsAdapterReset) {
    startSimulator(R"({"adapters": 1, "slots": {"A1": {"kind": "central", "serial": "Z1"}},
        "faults": [{"type": "garbage", "adapter": "A", "slot": 1, "at": 5, "count": 20}]})");
    startProbelinkd({"--uartA", uartA});
    auto& p = *probelinkd;
    const char* started = "Wireless 1 F001-Z1 CENTRAL-SIM lifecycle started";
    ASSERT_TRUE(p.waitFor(started, 8s)) << p.output();
    ASSERT_TRUE(p.waitFor("Wireless 1 wait subSlots disconnected", 15s)) << p.output();
    EXPECT_EQ(p.count("Wireless 1 invalid response #~garbage~#"), 1) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 starting reset thread", 2s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 reset thread done", 15s)) << p.output();
    EXPECT_TRUE(p.waitForCount(started, 2, 15s)) << p.output();
    expectCleanStop();
}

TEST_F(ProbelinkdFaults, WrongDeviceClassResetsTheAdapter) {
    run(R"({"type": "wrongClass", "adapter": "A", "slot": 1, "at": 4, "count": 1})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor(kStarted, 8s)) << p.output();
    ASSERT_TRUE(p.waitFor("different sensor type", 8s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 starting reset thread", 2s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 found after reset on USB: 3 " + uartA.substr(5), 10s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 reset thread done", 10s)) << p.output();
    EXPECT_TRUE(p.waitForCount(kStarted, 2, 10s)) << p.output();
    expectCleanStop();
}

TEST_F(ProbelinkdFaults, AdapterSilentAfterPowerCycleIsRetriedWithBackOff) {
    run(R"({"type": "wrongClass", "adapter": "A", "slot": 1, "at": 3, "count": 1},
           {"type": "lostAfterCycle", "adapter": "A", "count": 1})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor(kStarted, 8s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 port not started: firmware unknown does not meet the required minimum 0.55.1",
                          20s))
        << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 still not answering, next reset in 1 s", 2s)) << p.output();
    EXPECT_TRUE(p.waitForCount(kStarted, 2, 20s)) << p.output();
    expectCleanStop();
}

TEST_F(ProbelinkdFaults, SilenceEndsInAResetAndTheSensorReturns) {
    run(R"({"type": "silence", "adapter": "A", "at": 4, "duration": 2})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor(kStarted, 8s)) << p.output();
    ASSERT_TRUE(p.waitFor("No response(timeout)", 10s)) << p.output();
    ASSERT_TRUE(p.waitFor("VEX-Adapter 1 reset thread done", 15s)) << p.output();
    EXPECT_TRUE(p.waitForCount(kStarted, 2, 15s)) << p.output();
    expectCleanStop();
}

TEST_F(ProbelinkdFaults, BytesAfterTheLineEndDoNotSpoilReplies) {
    run(R"({"type": "trailing", "adapter": "A", "at": 0, "count": 40})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor(kStarted, 8s)) << p.output();
    std::this_thread::sleep_for(1500ms);  // replies with trailing bytes meanwhile, none of them spoilt
    EXPECT_EQ(p.count("invalid response"), 0) << p.output();
    EXPECT_EQ(p.count("port not started"), 0);
    expectCleanStop();
}

TEST_F(ProbelinkdFaults, BlockWithBadChecksumDefersInitAndIsRetried) {
    run(R"({"type": "crc", "adapter": "A", "slot": 1, "at": 0, "count": 1})");
    auto& p = *probelinkd;
    ASSERT_TRUE(p.waitFor("getSettings invalid response", 8s)) << p.output();
    EXPECT_TRUE(p.waitFor(kStarted, 15s)) << p.output();
    expectCleanStop();
}
