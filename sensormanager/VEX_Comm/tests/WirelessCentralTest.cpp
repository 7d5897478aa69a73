// A wireless central on real pseudo-terminals: connecting and disconnecting a sensor, key
// presses and read-only reports of its connected sensors, selections the adapter refuses
// and sensors that go away.
#include "SimulatedAdapters.h"

#include "VEX_Comm/SensorAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sensorstatetest;

namespace {

// Scans with every central and connects each sensor through the central that lists it.
void connectAll(CSensorManager& manager, const std::vector<std::string>& sensors) {
    // A failing ASSERT leaves this helper alone, not the test that called it; the caller goes on
    // and fails at its own waits.
    std::vector<std::string> centrals;
    // The wait is for exactly two centrals, so the scenario must hold one on each adapter before
    // the scan starts.
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 2; }, 10s));
    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == sensors.size(); }, 10s));
    // A true result means the request was taken. The connection itself comes later, so callers
    // wait for the state they need.
    for (const auto& id : sensors) ASSERT_TRUE(manager.ConnectSensor(id)) << id;
}

// Both adapters run at once with different faults, so the test also shows that a key press or an
// abort on one central leaves the sensor of the other alone.
TEST(WirelessCentral, KeyPressesAndReadOnlyReportsOfConnectedSensors) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    // The facade is global to the process and is taken away again at the end, so that the next
    // test does not inherit it.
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
        // The inner scope destroys the manager while the facade is still set and the data
        // directory still exists.
        CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), std::make_shared<WirelessSensorManagerNeeds>(), true);
        connectAll(manager, {"1105-W5", "1105-W6"});

        // The long key press shows up as an automatic read requested for the sensor, so this flag
        // is what the test can wait for.
        ASSERT_TRUE(waitUntil([] { return VEX_IsAutoReadRequested("1105-W5"); }, 30s)) << "the long key press";
        EXPECT_TRUE(adapters.sim->waitFor("central key ack A1 1,3,3", 5s));
        // Adapter B reports read-only for 30 polls against a single one on adapter A. The lasting
        // report aborts W6, while W5 has to stay connected below.
        ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W6") == kWirelessConnectionAborted; }, 30s));
        EXPECT_EQ(manager.GetAbortReason("1105-W6"), kAbortReadOnly);
        EXPECT_TRUE(waitUntil([] { return !VEX_FindSensor("1105-W6"); }, 10s)) << "released at the adapter";
        // The key was pressed on adapter A, so the request must not appear for the sensor on B.
        EXPECT_FALSE(VEX_IsAutoReadRequested("1105-W6"));

        // The absence of an effect cannot be waited for, so the test lets a fixed time pass and
        // then checks that nothing was added.
        std::this_thread::sleep_for(3s);  // a held key and read-only polls meanwhile must change nothing
        EXPECT_EQ(adapters.sim->count("central key ack"), 1) << "one acknowledgement; a held key gives nothing more";
        EXPECT_EQ(manager.GetConnectionState("1105-W5"), kWirelessConnected) << "one read-only poll is not enough";
        EXPECT_EQ(manager.GetAbortReason("1105-W5"), kAbortNone);
        EXPECT_TRUE(VEX_FindSensor("1105-W5"));
    }
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
}

// Follows one sensor from the scan to its disconnection. The entry "WPH-SIM,W1,1105" gives the
// model WPH-SIM, the serial W1 and the type 1105, from which the id 1105-W1 is formed.
TEST(WirelessCentral, ASensorIsScannedConnectedDetectedOnItsSubSlotAndDisconnected) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z1", "wirelessSensors": ["WPH-SIM,W1,1105"]},
        "B1": {"kind": "ph", "serial": "P6", "value": 0}}})");
    ASSERT_TRUE(adapters.started);
    // Waiting for the wired sensor on B first shows that the service is running before the
    // wireless part begins.
    ASSERT_TRUE(adapters.await("1105-P6"));
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return !centrals.empty(); }, 10s));
    CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), std::make_shared<WirelessSensorManagerNeeds>(), true);

    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == 1; }, 10s));
    EXPECT_EQ(known.front(), "1105-W1");
    // A scan makes a sensor known with its static data but does not connect it.
    EXPECT_EQ(manager.GetConnectionState("1105-W1"), kWirelessDisconnected);
    const auto scanned = manager.GetSensorStatic("1105-W1");
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->GetModel(), "WPH-SIM");
    EXPECT_EQ(scanned->GetType(), sensorstore::kTypePh);

    ASSERT_TRUE(manager.ConnectSensor("1105-W1"));
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W1") == kWirelessConnected; }, 15s));
    const auto state = VEX_FindSensor("1105-W1");
    ASSERT_TRUE(state);
    // The index counts from 0 and the central's log from 1, so index 1 is the "subSlot 2" of the
    // log lines.
    EXPECT_EQ(state->subSlotIndex(), 1) << "the first sensor sub-slot";
    std::vector<std::string> ids;
    manager.GetSensorIds(ids);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "1105-W1"), ids.end());
    const auto sensor = manager.GetSensor("1105-W1");
    // The values are read after a successful Update, and the null check comes first because a
    // sensor that is not registered gives no object.
    ASSERT_TRUE(sensor && sensor->Update());
    EXPECT_EQ(sensor->GetConnection(), kWireless);
    EXPECT_NEAR(sensor->GetValue("pH", "pH", ""), 7.0, 0.5);

    EXPECT_TRUE(manager.DisconnectSensor("1105-W1"));
    // The disconnection runs in the background. Once the state says disconnected, the running
    // state and the manager's sensor must be gone too, which the next two checks test without
    // waiting.
    EXPECT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W1") == kWirelessDisconnected; }, 15s));
    EXPECT_FALSE(VEX_FindSensor("1105-W1"));
    EXPECT_FALSE(manager.GetSensor("1105-W1"));
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
}

// The notListed fault covers exactly the first selection and its one retry. A third selection
// would be accepted, so the counts below also prove that none was sent before the new scan.
TEST(WirelessCentral, ASelectionOfASensorTheAdapterDoesNotListIsRetriedOnceThenAbortedUntilANewScan) {
    // Two selections are answered "?-56"; the sensor connected after the new scan goes away
    // while it is still desired.
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z9", "wirelessSensors": ["WPH-SIM,W9,1105"]}},
        "faults": [{"type": "notListed", "adapter": "A", "count": 2}, {"type": "wirelessLost", "adapter": "A"}]})");
    ASSERT_TRUE(adapters.started);
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 1; }, 10s));
    // There are no wired sensors in this scenario, so the manager gets no needs for them.
    CSensorManager manager(nullptr, std::make_shared<WirelessSensorManagerNeeds>(), true);
    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == 1; }, 10s));
    // Taken after the list is known, up to 50 ms late because of the polling, so the check below
    // asks for 5 s and not the full 6 s.
    const auto listed = std::chrono::steady_clock::now();
    ASSERT_TRUE(manager.ConnectSensor("1105-W9"));

    ASSERT_TRUE(adapters.sim->waitFor("central selection not listed A1 17,0,0", 15s));
    EXPECT_GE(std::chrono::steady_clock::now() - listed, 5s) << "the scan list is left unchanged for 6 s first";
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W9") == kWirelessConnectionAborted; }, 30s));
    EXPECT_EQ(manager.GetAbortReason("1105-W9"), kAbortOther);
    EXPECT_EQ(adapters.sim->count("central selection not listed A1"), 2) << "the first selection and one retry";
    // One scan was started by the test and one by the retry.
    EXPECT_EQ(adapters.sim->count("central scan start A1"), 2) << "the retry follows a new scan";

    // The call succeeds, but it does not clear the abort: the state must stay aborted.
    EXPECT_TRUE(manager.DisconnectSensor("1105-W9"));
    EXPECT_EQ(manager.GetConnectionState("1105-W9"), kWirelessConnectionAborted);
    // Asks the wireless layer directly, where the refusal is visible as the return value.
    EXPECT_FALSE(WIRELESS_ConnectSensor("1105-W9")) << "refused until a new scan";
    EXPECT_EQ(manager.GetConnectionState("1105-W9"), kWirelessConnectionAborted);

    ASSERT_TRUE(manager.StartScan());
    // The new scan turns the abort back into a plain disconnected state, and from there the sensor
    // can be connected again.
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W9") == kWirelessDisconnected; }, 10s));
    ASSERT_TRUE(manager.ConnectSensor("1105-W9"));
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W9") == kWirelessConnected; }, 20s));
    // Refused selections are printed as "central selection not listed", so this line counts the
    // accepted one.
    EXPECT_EQ(adapters.sim->count("central selection A1 17,0,0"), 1);

    ASSERT_TRUE(adapters.sim->waitFor("central sensor lost A1 1", 15s));
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W9") == kWirelessConnectionAborted; }, 20s))
        << "a desired sensor that loses its connection";
    EXPECT_EQ(manager.GetAbortReason("1105-W9"), kAbortOther);
    std::this_thread::sleep_for(3s);  // rounds of the central without a new selection
    EXPECT_EQ(adapters.sim->count("central selection A1 17,0,0"), 1) << "the aborted sensor is not selected again";
}

// The central has no sensors, so its registration depends on its own identity alone. The test
// needs it registered before the fault begins at 3, which is why the first wait is short.
TEST(WirelessCentral, APartialIdentityOfTheCentralEndsItsServiceAndTheSlotIsReadAnew) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "central", "serial": "Z9", "wirelessSensors": []}},
        "faults": [{"type": "partialIdentity", "adapter": "A", "slot": 1, "at": 3, "duration": 2}]})");
    ASSERT_TRUE(adapters.started);
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 1; }, 3s));
    // Each check fills the list anew, so an empty list means that the central was dropped, not
    // that it was never seen.
    EXPECT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.empty(); }, 8s));
    EXPECT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return centrals.size() == 1; }, 10s)) << "registered again";
}

}  // namespace
