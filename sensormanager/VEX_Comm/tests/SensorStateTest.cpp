// Wired sensor states run by the port layer in this process against the simulator on real
// pseudo-terminals.
#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "ChildProcess.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "store/VexSensorPortFacade.h"
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessOperations.h"
#include "sensors/SensorManagerNeeds.h"
#include "store/SensorDataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// The simulator with a scenario, both adapter ports opened and started.
class SimulatedAdapters {
public:
    explicit SimulatedAdapters(const std::string& scenarioJson) {
        char pattern[] = "/tmp/korvane-sensor-state.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::ofstream(dir + "/s.json") << scenarioJson;
        sim = std::make_unique<korvane::testing::ChildProcess>(
            KORVANE_SIM_PATH, std::vector<std::string>{"--scenario", dir + "/s.json", "--control", ""});
        if (!sim->waitFor("ready", 5s)) return;
        SetPortName(0, sim->valueOf("uartA"));
        SetPortName(1, sim->valueOf("uartB"));
        started = serialOpen(0, 38400) && serialOpen(1, 38400);
        if (started) VEX_Init({0, 1});
    }
    ~SimulatedAdapters() {
        VEX_DeinitAll();
        serialClose(0);
        serialClose(1);
        sim.reset();
        std::filesystem::remove_all(dir);
    }

    // The running state registered under id, once it is there.
    std::shared_ptr<VEX_SENSOR_STATE> await(const std::string& id, std::chrono::milliseconds timeout = 15s) {
        std::shared_ptr<VEX_SENSOR_STATE> state;
        waitUntil([&] { return (state = VEX_FindSensor(id)) != nullptr; }, timeout);
        return state;
    }

    // The settings block the simulated sensor holds now.
    SettingsBlock sensorSettings(const VEX_SENSOR_STATE& state) {
        std::string reply;
        const int slot = state.slotIndex();
        SettingsBlock block;
        bool valid = false;
        if (!Send(RequestSettings(slot, 0), reply, state.portIndex(), false) ||
            !ParseSettingsReply(slot, 0, reply, state.deviceType(), block, valid))
            ADD_FAILURE() << "settings read: " << reply;
        return block;
    }

    bool started = false;
    std::unique_ptr<korvane::testing::ChildProcess> sim;

private:
    std::string dir;
};

SettingsBlock currentBlock(VEX_SENSOR_STATE& state) {
    SettingsBlock block;
    bool valid = false;
    EXPECT_TRUE(state.settingsBlock(block, valid));
    return block;
}

TEST(SensorState, EveryKindStartsAndItsSettingsRoundTripThroughTheSensor) {
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "ph", "serial": "P1", "value": -59.16, "temperature": 25},
        "A2": {"kind": "cond", "serial": "C1", "value": 1413},
        "B1": {"kind": "oxygen", "serial": "O1", "historyRecords": 10, "value": 200},
        "B2": {"kind": "orp", "serial": "R1", "value": 120}}})");
    ASSERT_TRUE(adapters.started);
    const auto ph = adapters.await("1105-P1");
    const auto cond = adapters.await("3001-C1");
    const auto oxygen = adapters.await("7001-O1");
    const auto orp = adapters.await("6123-R1");
    ASSERT_TRUE(ph && cond && oxygen && orp);

    EXPECT_TRUE(waitUntil([&] { return ph->latestMeasurement().value == -59.16f; }, 3s));
    EXPECT_EQ(ph->latestMeasurement().temperature, 25.0f);
    EXPECT_EQ(ph->identity().model(), "PH-SIM");
    EXPECT_EQ(ph->identity().displayName(), "PH-SIM");

    // Ten records of the current cap: all are requested and kept, the tenth ends the reading.
    EXPECT_TRUE(waitUntil([&] { return oxygen->historyComplete(); }, 5s));
    EXPECT_EQ(oxygen->historySize(), 10u);
    EXPECT_EQ(oxygen->nextHistoryIndex(), 10u);
    LyrCapInfo cap;
    ASSERT_TRUE(oxygen->getLyrCapInfo(cap));
    EXPECT_FLOAT_EQ(cap.slope, 1.0f);
    EXPECT_FLOAT_EQ(cap.t90, 30.0f);

    // The sensors start on their defaults (all-0xFF blocks).
    PhSettingsRecord phSettings;
    ASSERT_TRUE(ph->getPhSettings(phSettings));
    EXPECT_TRUE(phSettings.isOnDefault);
    phSettings = {false, 1, 3, 14};
    ASSERT_TRUE(ph->phSaveSettings(phSettings));
    EXPECT_EQ(adapters.sensorSettings(*ph), currentBlock(*ph));
    PhSettingsRecord phBack;
    ASSERT_TRUE(ph->getPhSettings(phBack));
    EXPECT_FALSE(phBack.isOnDefault);
    EXPECT_EQ(phBack.measurementMode, 1);
    EXPECT_EQ(phBack.precision, 3);
    EXPECT_EQ(phBack.calIntervalInDays, 14);

    OrpSettingsRecord orpSettings{false, 1};
    ASSERT_TRUE(orp->orpSaveSettings(orpSettings));
    EXPECT_EQ(adapters.sensorSettings(*orp), currentBlock(*orp));
    ASSERT_TRUE(orp->getOrpSettings(orpSettings));
    EXPECT_EQ(orpSettings.measurementMode, 1);

    CondSettingsRecord condSettings;
    ASSERT_TRUE(cond->getCondSettings(condSettings));
    EXPECT_TRUE(condSettings.isOnDefault);
    condSettings.isOnDefault = false;
    condSettings.measurementMode = 2;
    condSettings.enTempCompensation = 4;
    condSettings.referenceTemp = 20;
    condSettings.TDSFactor = 0.64;
    condSettings.manualSetCellConstant = 0.481;
    ASSERT_TRUE(cond->condSaveSettings(condSettings));
    EXPECT_EQ(adapters.sensorSettings(*cond), currentBlock(*cond));
    CondSettingsRecord condBack;
    ASSERT_TRUE(cond->getCondSettings(condBack));
    EXPECT_EQ(condBack.measurementMode, 2);
    EXPECT_EQ(condBack.enTempCompensation, 4);
    EXPECT_EQ(condBack.referenceTemp, 20);
    EXPECT_DOUBLE_EQ(condBack.TDSFactor, 0.64);
    EXPECT_DOUBLE_EQ(condBack.manualSetCellConstant, 0.481);

    LyrSettingsRecord lyr;
    ASSERT_TRUE(oxygen->getLyrSettings(lyr));
    lyr.isOnDefault = false;
    lyr.measurementMode = 1;
    lyr.salinityAdjust = true;
    lyr.salinity = 35.0;
    lyr.t90 = 45.0f;
    ASSERT_TRUE(oxygen->lyrSaveSettings(lyr));
    EXPECT_EQ(adapters.sensorSettings(*oxygen), currentBlock(*oxygen));
    LyrSettingsRecord lyrBack;
    ASSERT_TRUE(oxygen->getLyrSettings(lyrBack));
    EXPECT_EQ(lyrBack.measurementMode, 1);
    EXPECT_TRUE(lyrBack.salinityAdjust);
    EXPECT_DOUBLE_EQ(lyrBack.salinity, 35.0);
    EXPECT_FLOAT_EQ(lyrBack.t90, 45.0f) << "T90 written to the sensor";

    // Calibration writes are the newest history entry afterwards.
    uint8_t phRecord[160];
    std::memset(phRecord, 0x21, sizeof phRecord);
    ASSERT_TRUE(waitUntil([&] { return ph->historyComplete(); }, 5s));
    ASSERT_TRUE(ph->phSaveCal(phRecord));
    CalibrationEntry entry{};
    ASSERT_EQ(ph->getCalibrationEntry(entry, 0), 1);
    EXPECT_EQ(std::memcmp(entry.data(), phRecord, 160), 0);
    EXPECT_EQ(entry[160], 0);
    EXPECT_EQ(ph->getCalibrationEntry(entry, 5), 0) << "two entries, history complete";
    EXPECT_TRUE(cond->clearSensorMemory());
    EXPECT_FALSE(orp->clearSensorMemory());
}

TEST(SensorState, ASensorWhoseIdentityChangesIsDroppedAndTheNewOneTakesThePlace) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "ph", "serial": "P2"}},
        "faults": [{"type": "newSerial", "adapter": "A", "slot": 1, "at": 6}]})");
    ASSERT_TRUE(adapters.started);
    auto old = adapters.await("1105-P2");
    ASSERT_TRUE(old);
    ASSERT_TRUE(adapters.await("1105-P2X", 20s)) << "the new sensor is registered";
    EXPECT_FALSE(VEX_FindSensor("1105-P2"));
    EXPECT_FALSE(old->running());
}

TEST(SensorState, AliasWriteLeavesTheAliasModeAlsoWhenItFails) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "ph", "serial": "P3"}},
        "faults": [{"type": "aliasRefused", "adapter": "A", "slot": 1, "count": 1}]})");
    ASSERT_TRUE(adapters.started);
    const auto ph = adapters.await("1105-P3");
    ASSERT_TRUE(ph);
    EXPECT_TRUE(ph->setSensorAlias("PH-SIM")) << "equal to the display name: nothing to do";
    EXPECT_FALSE(ph->setSensorAlias("Tank 1"));
    // The adapter refuses a second alias-write mode: this only works when the first was left.
    EXPECT_TRUE(ph->setSensorAlias("Tank 1"));
    EXPECT_EQ(ph->identity().displayName(), "Tank 1");
    EXPECT_TRUE(ph->setSensorAlias(""));
    EXPECT_EQ(ph->identity().displayName(), "");
}

TEST(SensorState, ACalibrationRecordThatTheSensorHoldsIsInTheHistoryWhenTheSettingsWriteFails) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "cond", "serial": "C2"}},
        "faults": [{"type": "settingsRefused", "adapter": "A", "slot": 1, "count": 1}]})");
    ASSERT_TRUE(adapters.started);
    const auto cond = adapters.await("3001-C2");
    ASSERT_TRUE(cond);
    ASSERT_TRUE(waitUntil([&] { return cond->historyComplete(); }, 5s));
    uint8_t record[48];
    std::memset(record, 0, sizeof record);
    record[0] = 0x42;
    EXPECT_EQ(cond->condWriteCalibration(record), CalibrationWriteResult::SettingsWriteFailed);
    CalibrationEntry entry{};
    ASSERT_EQ(cond->getCalibrationEntry(entry, 0), 1);
    EXPECT_EQ(entry[0], 0x42);
    // The settings are still what the sensor holds; the next write brings them in line.
    EXPECT_EQ(adapters.sensorSettings(*cond), currentBlock(*cond));
    EXPECT_EQ(cond->condWriteCalibration(record), CalibrationWriteResult::Written);
    EXPECT_EQ(adapters.sensorSettings(*cond), currentBlock(*cond));
    EXPECT_EQ((GetWord(currentBlock(*cond), 0) >> 12) & 1, 1);
}

TEST(SensorState, AFrozenTurbiditySensorIsRestartedAndStaysKnown) {
    SimulatedAdapters adapters(R"({"slots": {
        "B1": {"kind": "turbidity", "serial": "T1", "value": {"course": "frozen", "value": 4.2}},
        "A1": {"kind": "bod", "serial": "B1"}}})");
    ASSERT_TRUE(adapters.started);
    const auto turbidity = adapters.await("9001-T1");
    const auto bod = adapters.await("7781-B1");
    ASSERT_TRUE(turbidity && bod);
    std::string cap, serial, coeffs;
    EXPECT_TRUE(bod->ralvixReadCapData(cap, serial, coeffs));
    EXPECT_EQ(cap, "CAP1");
    EXPECT_TRUE(adapters.sim->waitFor("sensor restart B1 T1", 30s));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(VEX_FindSensor("9001-T1"), turbidity) << "the same object stays registered";
    EXPECT_TRUE(turbidity->running());
    EXPECT_EQ(adapters.sim->count("sensor restart A1"), 0) << "no restart for other kinds";
}

TEST(SensorState, SensorObjectsOfEveryKindConvertTheirStatesReadings) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    sensorstore::setSensorPortFacade(std::make_shared<sensorstore::VexSensorPortFacade>());
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "ph", "serial": "P5", "value": -59.16, "temperature": 25},
        "A2": {"kind": "cond", "serial": "C5", "value": 2974.7, "temperature": 25},
        "B1": {"kind": "oxygen", "serial": "O5", "value": 200, "temperature": 20},
        "B2": {"kind": "turbidity", "serial": "T5", "value": {"course": "ramp", "value": 10, "slope": 0.1}}}})");
    ASSERT_TRUE(adapters.started);
    for (const char* id : {"1105-P5", "3001-C5", "7001-O5", "9001-T5"}) ASSERT_TRUE(adapters.await(id)) << id;
    CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), nullptr, true);
    std::vector<std::string> ids;
    manager.GetSensorIds(ids);
    EXPECT_EQ(ids.size(), 4u);

    const auto ph = manager.GetSensor("1105-P5");
    ASSERT_TRUE(ph && ph->Update());
    EXPECT_EQ(ph->GetConnection(), kWiredB) << "the first slot of the first adapter is place B";
    EXPECT_NEAR(ph->GetValue("pH", "pH", ""), 8.0, 1e-3);
    EXPECT_EQ(manager.GetSensor("1105-P5"), ph);

    const auto cond = manager.GetSensor("3001-C5");
    ASSERT_TRUE(cond && cond->Update());
    EXPECT_EQ(cond->GetConnection(), kWiredA);
    EXPECT_NEAR(cond->GetValue("Conductivity", "Conductance", "µS"), 2974.7, 1e-3);

    const auto oxygen = manager.GetSensor("7001-O5");
    ASSERT_TRUE(oxygen && oxygen->Update());
    EXPECT_EQ(oxygen->GetConnection(), kWiredD);
    EXPECT_NEAR(oxygen->GetValue("DissolvedOxygen", "Concentration", "mg/l"), 8.763056, 1e-4);

    const auto turbidity = manager.GetSensor("9001-T5");
    ASSERT_TRUE(turbidity && turbidity->Update());
    EXPECT_EQ(turbidity->GetConnection(), kWiredC);
    const double first = turbidity->GetValue("Turbidity", "NTU", "NTU");
    EXPECT_TRUE(waitUntil([&] { return turbidity->Update() && turbidity->GetValue("Turbidity", "NTU", "NTU") > first; }, 3s))
        << "a reading change reaches the sensor object";
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
}

TEST(SensorState, WirelessSensorIsScannedConnectedDetectedOnItsSubSlotAndDisconnected) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    sensorstore::setSensorPortFacade(std::make_shared<sensorstore::VexSensorPortFacade>());
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "central", "serial": "Z1", "wirelessSensors": ["WPH-SIM,W1,1105"]},
        "B1": {"kind": "ph", "serial": "P6", "value": 0}}})");
    ASSERT_TRUE(adapters.started);
    ASSERT_TRUE(adapters.await("1105-P6"));
    std::vector<std::string> centrals;
    ASSERT_TRUE(waitUntil([&] { VEX_GetCentralIds(centrals); return !centrals.empty(); }, 10s));
    CSensorManager manager(std::make_shared<WiredSensorManagerNeeds>(), std::make_shared<WirelessSensorManagerNeeds>(), true);

    ASSERT_TRUE(manager.StartScan());
    std::vector<std::string> known;
    ASSERT_TRUE(waitUntil([&] { return manager.GetWirelessSensorIds(known) && known.size() == 1; }, 10s));
    EXPECT_EQ(known.front(), "1105-W1");
    EXPECT_EQ(manager.GetConnectionState("1105-W1"), kWirelessDisconnected);
    const auto scanned = manager.GetSensorStatic("1105-W1");
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->GetModel(), "WPH-SIM");
    EXPECT_EQ(scanned->GetType(), kSensorPh);

    ASSERT_TRUE(manager.ConnectSensor("1105-W1"));
    ASSERT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W1") == kWirelessConnected; }, 15s));
    const auto state = VEX_FindSensor("1105-W1");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->subSlotIndex(), 1) << "the first sensor sub-slot";
    std::vector<std::string> ids;
    manager.GetSensorIds(ids);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "1105-W1"), ids.end());
    const auto sensor = manager.GetSensor("1105-W1");
    ASSERT_TRUE(sensor && sensor->Update());
    EXPECT_EQ(sensor->GetConnection(), kWireless);
    EXPECT_NEAR(sensor->GetValue("pH", "pH", ""), 7.0, 0.5);

    EXPECT_TRUE(manager.DisconnectSensor("1105-W1"));
    EXPECT_TRUE(waitUntil([&] { return manager.GetConnectionState("1105-W1") == kWirelessDisconnected; }, 15s));
    EXPECT_FALSE(VEX_FindSensor("1105-W1"));
    EXPECT_FALSE(manager.GetSensor("1105-W1"));
    sensorstore::setSensorPortFacade(nullptr);
    std::filesystem::remove_all(data);
}

}  // namespace
