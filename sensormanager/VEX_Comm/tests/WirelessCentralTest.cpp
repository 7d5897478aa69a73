// A wireless central on real pseudo-terminals: key presses and read-only reports of its
// connected sensors.
#include "SimulatedAdapters.h"

#include "VEX_Comm/SensorAccess.h"

#include <gtest/gtest.h>

using namespace sensorstatetest;

namespace {

// Scans with every central and connects each sensor through the central that lists it.
void connectAll(CSensorManager& manager, const std::vector<std::string>& sensors) {
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 2; }, 10s));
    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == sensors.size(); }, 10s));
    for (const auto& id : sensors) ASSERT_TRUE(manager.ConnectSensor(id)) << id;
}

TEST(WirelessCentral, KeyPressesAndReadOnlyReportsOfConnectedSensors) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    // On A: a key press together with a long key press that is held for three polls, and one
    // read-only poll. On B: a sub-slot that stays read-only.
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z5", "wirelessSensors": ["WPH-SIM,W5,1105"]},
        "B1": {"kind": "central", "serial": "Z6", "wirelessSensors": ["WPH-SIM,W6,1105"]}},
        "faults": [{"type": "keyPress", "adapter": "A"}, {"type": "longKeyPress", "adapter": "A", "count": 3},
                   {"type": "readOnly", "adapter": "A"}, {"type": "readOnly", "adapter": "B", "count": 30}]})");
    ASSERT_TRUE(adapters.started);
    {
        CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), std::make_shared<WirelessSensorManagerNeeds>(), true);
        connectAll(manager, {"1105-W5", "1105-W6"});

        ASSERT_TRUE(waitUntil([] { return VEX_IsAutoReadRequested("1105-W5"); }, 30s)) << "the long key press";
        EXPECT_TRUE(adapters.sim->waitFor("central key ack A1 1,3,3", 5s));
        ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W6") == kWirelessConnectionAborted; }, 30s));
        EXPECT_EQ(manager.GetAbortReason("1105-W6"), kAbortReadOnly);
        EXPECT_TRUE(waitUntil([] { return !VEX_FindSensor("1105-W6"); }, 10s)) << "released at the adapter";
        EXPECT_FALSE(VEX_IsAutoReadRequested("1105-W6"));

        std::this_thread::sleep_for(3s);
        EXPECT_EQ(adapters.sim->count("central key ack"), 1) << "one acknowledgement; a held key gives nothing more";
        EXPECT_EQ(manager.GetConnectionState("1105-W5"), kWirelessConnected) << "one read-only poll is not enough";
        EXPECT_EQ(manager.GetAbortReason("1105-W5"), kAbortNone);
        EXPECT_TRUE(VEX_FindSensor("1105-W5"));
    }
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
}

}  // namespace
