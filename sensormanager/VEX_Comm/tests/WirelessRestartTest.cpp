// A wireless central on real pseudo-terminals whose scan does not stop: its selection stays
// rejected, the sensor is aborted and the central restarted where the firmware allows it.
#include "SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sensorstatetest;

namespace {

TEST(WirelessCentral, ASelectionRejectedForThirtySecondsIsAbortedAndTheCentralRestartedWhereAllowed) {
    // Both centrals acknowledge two stop-scan requests without stopping their scan; adapter A's
    // firmware is too old for a central restart.
    SimulatedAdapters adapters(R"({"firmware": {"A": "0.63.4", "B": "0.63.5"}, "slots": {
        "A1": {"kind": "central", "serial": "Z7", "wirelessSensors": ["WPH-SIM,W7,1105"]},
        "B1": {"kind": "central", "serial": "Z8", "wirelessSensors": ["WPH-SIM,W8,1105"]}},
        "faults": [{"type": "scanStuck", "adapter": "A", "count": 2}, {"type": "scanStuck", "adapter": "B", "count": 2}]})");
    ASSERT_TRUE(adapters.started);
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 2; }, 10s));
    CSensorManager manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true);
    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == 2; }, 10s));
    ASSERT_TRUE(manager.ConnectSensor("1105-W7"));
    ASSERT_TRUE(manager.ConnectSensor("1105-W8"));
    const auto connecting = std::chrono::steady_clock::now();

    for (const char* id : {"1105-W7", "1105-W8"}) {
        ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState(id) == kWirelessConnectionAborted; }, 40s)) << id;
        EXPECT_EQ(manager.GetAbortReason(id), kAbortScanStillActive) << id;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - connecting, 29s) << "rejections are borne for 30 s";
    EXPECT_EQ(adapters.sim->count("central selection"), 0) << "no selection was accepted";

    ASSERT_TRUE(adapters.sim->waitFor("central restart B1", 10s));
    EXPECT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W8") == kWirelessNotFound; }, 10s))
        << "the restarted central comes back with an empty scan list";
    EXPECT_TRUE(waitUntil([&] {
        VEX_GetCentralIds(centrals);
        return std::count(centrals.begin(), centrals.end(), "F001-Z8") == 1;
    }, 10s)) << "and is registered again";
    EXPECT_EQ(adapters.sim->count("central restart A1"), 0) << "firmware 0.63.4 does not allow it";
    EXPECT_EQ(manager.GetConnectionState("1105-W7"), kWirelessConnectionAborted);
    EXPECT_EQ(manager.GetAbortReason("1105-W7"), kAbortScanStillActive);
}

}  // namespace
