// Wired sensor states run by the port layer in this process against the simulator on real
// pseudo-terminals.
#include "SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace sensorstatetest;

namespace {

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

TEST(SensorState, APartialIdentityOfARunningSensorEndsItsStateAndANewOneReadsThePlace) {
    SimulatedAdapters adapters(R"({"slots": {"A1": {"kind": "ph", "serial": "P4"}},
        "faults": [{"type": "partialIdentity", "adapter": "A", "slot": 1, "at": 4, "duration": 2}]})");
    ASSERT_TRUE(adapters.started);
    const auto old = adapters.await("1105-P4");
    ASSERT_TRUE(old);
    EXPECT_TRUE(waitUntil([&] { return !old->running(); }, 8s)) << "the adapter reads the place anew";
    std::shared_ptr<VEX_SENSOR_STATE> renewed;
    EXPECT_TRUE(waitUntil([&] { return (renewed = VEX_FindSensor("1105-P4")) && renewed != old; }, 15s));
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

TEST(SensorState, SensorObjectsOfEveryKindConvertTheirStatesReadings) {
    char pattern[] = "/tmp/korvane-sensor-data.XXXXXX";
    const std::string data = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(data);
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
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

}  // namespace
