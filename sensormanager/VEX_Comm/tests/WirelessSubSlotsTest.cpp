// Three wireless sensors on one central: a disconnect releases only its own sub-slot.
#include "SimulatedAdapters.h"

#include "VEX_Comm/SensorAccess.h"

#include <gtest/gtest.h>

#include <map>

using namespace sensorstatetest;

// Each sensor in turn is disconnected and reconnected while the other two must stay connected and
// keep the state object they had. Going through all three covers every sub-slot as the one
// released.
TEST(WirelessSubSlots, DisconnectingOneSensorLeavesTheOthersOnTheirSubSlots) {
    // A pH sensor, an amperometric BOD probe and a class-2 oxygen sensor.
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "central", "serial": "Z3",
        "wirelessSensors": ["WPH-SIM,W1,1105", "WRV-SIM,W2,2781", "WOX-SIM,W3,2001"]}}})");
    ASSERT_TRUE(adapters.started);
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 1; }, 10s));
    CSensorManager manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true);
    ASSERT_TRUE(manager.StartScan());
    const std::vector<std::string> ids = {"1105-W1", "2781-W2", "2001-W3"};
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == 3; }, 10s));
    for (const auto& id : ids) ASSERT_TRUE(manager.ConnectSensor(id)) << id;
    auto connected = [&](const std::string& id) { return manager.GetConnectionState(id) == kWirelessConnected; };
    ASSERT_TRUE(waitUntil([&] { return connected(ids[0]) && connected(ids[1]) && connected(ids[2]); }, 30s));

    // Baseline for the pointer comparison below. Holding the shared pointers keeps these objects
    // alive, so a newly created state cannot reuse an old address and pass for the same one.
    std::map<std::string, std::shared_ptr<VEX_SENSOR_STATE>> states;
    for (const auto& id : ids) {
        states[id] = VEX_FindSensor(id);
        ASSERT_TRUE(states[id]) << id;
    }
    VEX_SENSOR_IDENTITY identity;
    EXPECT_EQ(VEX_GetSensorIdentity("2781-W2", identity), 7) << "a BOD probe of class 2";
    EXPECT_EQ(VEX_GetSensorIdentity("2001-W3", identity), 3) << "an oxygen sensor of class 2";
    for (const auto& removed : ids) {
        ASSERT_TRUE(manager.DisconnectSensor(removed));
        ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState(removed) == kWirelessDisconnected; }, 15s))
            << removed;
        // A wrongly released neighbour might show up only after further polling, so checking right
        // after the disconnect could pass too early.
        std::this_thread::sleep_for(1500ms);  // a few rounds of the central
        for (const auto& other : ids) {
            if (other == removed) continue;
            EXPECT_TRUE(connected(other)) << other << " after " << removed;
            // Compares addresses, not contents: a sensor that dropped out and came back under a
            // new state object would fail here even though it reads as connected.
            EXPECT_EQ(VEX_FindSensor(other), states[other]) << other << " stays where it was after " << removed;
        }
        ASSERT_TRUE(manager.ConnectSensor(removed));
        ASSERT_TRUE(waitUntil([&] { return connected(removed); }, 20s)) << removed;
        // The reconnected sensor may have a new state object. Without this refresh the next rounds
        // would compare it with the one from before its own disconnect.
        states[removed] = VEX_FindSensor(removed);
        ASSERT_TRUE(states[removed]);
    }
    for (const auto& id : ids) EXPECT_EQ(manager.GetAbortReason(id), kAbortNone) << id;
    EXPECT_EQ(adapters.sim->count("central restart"), 0);
}
