// Sensor states whose behaviour takes real time: the turbidity freeze restart, a wireless
// connection time-out and partial identities.
#include "SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace sensorstatetest;

namespace {

TEST(SensorState, AFrozenTurbiditySensorIsRestartedAndStaysKnown) {
    SimulatedAdapters adapters(R"({"slots": {
        "B1": {"kind": "turbidity", "serial": "T1", "value": {"course": "frozen", "value": 4.2}},
        "A1": {"kind": "bod", "serial": "B1"}}})");
    ASSERT_TRUE(adapters.started);
    const auto turbidity = adapters.await("9001-T1");
    const auto bod = adapters.await("7781-B1");
    ASSERT_TRUE(turbidity && bod);
    TurbiditySettingsRecord settings;
    ASSERT_TRUE(turbidity->getTurbiditySettings(settings));
    EXPECT_TRUE(settings.isOnDefault);
    settings = {false, 1, 0, true, 60};
    ASSERT_TRUE(turbidity->turbSaveSettings(settings));
    EXPECT_EQ(adapters.sensorSettings(*turbidity), currentBlock(*turbidity));
    ASSERT_TRUE(turbidity->getTurbiditySettings(settings));
    EXPECT_EQ(settings.measurementMode, 1);
    EXPECT_EQ(settings.precision, 0);
    EXPECT_EQ(settings.calIntervalInDays, 60);
    ASSERT_TRUE(turbidity->turbSetCalibratedInMenu(true));
    EXPECT_EQ(GetWord(adapters.sensorSettings(*turbidity), 0) & 0xC0, 0x80);
    std::string cap, serial, coeffs;
    EXPECT_TRUE(bod->ralvixReadCapData(cap, serial, coeffs));
    EXPECT_EQ(cap, "SIM-CAP");
    EXPECT_EQ(serial, "25C004711");
    EXPECT_TRUE(adapters.sim->waitFor("sensor restart B1 T1", 30s));
    std::this_thread::sleep_for(2s);  // the restarted sensor must keep its place meanwhile
    EXPECT_EQ(VEX_FindSensor("9001-T1"), turbidity) << "the same object stays registered";
    EXPECT_TRUE(turbidity->running());
    EXPECT_EQ(adapters.sim->count("sensor restart A1"), 0) << "no restart for other kinds";
}

// The simulator's central is registered.
bool centralIsUp() {
    std::vector<std::string> centrals;
    return waitUntil([&] { VEX_GetCentralIds(centrals); return !centrals.empty(); }, 10s);
}

// A scan started by the manager lists that many wireless sensors.
bool scanLists(CSensorManager& manager, std::size_t sensors) {
    std::vector<std::string> known;
    return manager.StartScan() &&
           waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == sensors; }, 10s);
}

TEST(SensorState, AWirelessConnectThatTimesOutIsRetriedOnceAfterANewScanAndThenAborted) {
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z2", "wirelessSensors": ["WPH-SIM,W2,1105"]}},
        "faults": [{"type": "wirelessAbsent", "adapter": "A", "slot": 1, "count": 2}]})");
    ASSERT_TRUE(adapters.started);
    ASSERT_TRUE(centralIsUp());
    CSensorManager manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true);
    ASSERT_TRUE(scanLists(manager, 1));
    ASSERT_TRUE(manager.ConnectSensor("1105-W2"));
    EXPECT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W2") == kWirelessConnecting; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W2") == kWirelessConnectionAborted; },
                          std::chrono::seconds(2 * wirelessConnectTimeoutSeconds(1) + 30)));
    EXPECT_EQ(manager.GetAbortReason("1105-W2"), kAbortOther);
    EXPECT_EQ(adapters.sim->count("central selection A1 17,0,0"), 2) << "the first attempt and one retry";
    EXPECT_EQ(adapters.sim->count("central scan start A1"), 2) << "the retry follows a new scan";
    EXPECT_FALSE(VEX_FindSensor("1105-W2"));
}

// Two sensors selected by one transmission share its time: 20 s each and 5 s more, against
// 25 s for one alone.
TEST(SensorState, TheConnectTimeOutOfASelectionGrowsWithTheSensorsItStarted) {
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z3", "wirelessSensors": ["WPH-SIM,W3,1105", "WPH-SIM,W4,1105"]}},
        "faults": [{"type": "wirelessAbsent", "adapter": "A", "slot": 1, "count": 1}]})");
    ASSERT_TRUE(adapters.started);
    ASSERT_TRUE(centralIsUp());
    CSensorManager manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true);
    ASSERT_TRUE(scanLists(manager, 2));
    ASSERT_TRUE(manager.ConnectSensor("1105-W3"));
    ASSERT_TRUE(manager.ConnectSensor("1105-W4"));
    ASSERT_TRUE(adapters.sim->waitFor("central selection A1 17,18,0", 15s)) << "both in one selection";
    const auto transmitted = std::chrono::steady_clock::now();
    ASSERT_EQ(adapters.sim->count("central scan start A1"), 1);

    // The time-out starts the retry with a new scan.
    ASSERT_TRUE(waitUntil([&] { return adapters.sim->count("central scan start A1") == 2; },
                          std::chrono::seconds(wirelessConnectTimeoutSeconds(2) + 10)));
    const auto waited = std::chrono::steady_clock::now() - transmitted;
    EXPECT_GE(waited, std::chrono::seconds(wirelessConnectTimeoutSeconds(2) - 1));
    EXPECT_EQ(wirelessConnectTimeoutSeconds(2), 45);
    EXPECT_EQ(wirelessInitialisationGraceSeconds(2), 65);
    for (const char* id : {"1105-W3", "1105-W4"}) EXPECT_NE(manager.GetConnectionState(id), kWirelessConnectionAborted) << id;
}

TEST(SensorState, PartialIdentitiesRestartAWiredSensorAfterTenSecondsWhileAPlaceholderStandsIn) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "ph", "serial": "P7"}},
        "faults": [{"type": "partialIdentity", "adapter": "A", "slot": 1, "at": 0, "duration": 13}]})");
    ASSERT_TRUE(adapters.started);
    ASSERT_TRUE(waitUntil([] { return VEX_FindSensor("255-0-0-0") != nullptr; }, 5s)) << "the placeholder";
    VEX_MEASUREMENT pair;
    VEX_FindSensor("255-0-0-0")->getMeasurement(pair);
    EXPECT_EQ(pair.temperature, 25.0f);
    EXPECT_FALSE(adapters.sim->waitFor("sensor restart A1", 8s)) << "not before 10 s";
    EXPECT_TRUE(adapters.sim->waitFor("sensor restart A1", 5s));
    ASSERT_TRUE(adapters.await("1105-P7", 15s));
    EXPECT_FALSE(VEX_FindSensor("255-0-0-0")) << "the placeholder goes when the real state is there";
    EXPECT_EQ(adapters.sim->count("sensor restart A1"), 1);
}

}  // namespace
