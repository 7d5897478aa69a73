/*
 * Provides the shared test environment for the store: a fake port layer, a fixture with its own
 * data directory, and JSON helpers. A test adds sensors through the fixture, adjusts their fields
 * directly, runs store code that reaches them through the installed facade, and then inspects the
 * same entries or the files written. FakeSensor holds data and switches that decide whether calls
 * succeed; by default reads and writes work.
 */
#pragma once

#include "store/JsonSupport.h"
#include "store/SensorPortFacade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

// A sensor as the fake port layer holds it.
struct FakeSensor {
    // Reported for known sensors; an unknown id gives port 0.
    int port = 2;
    int classCode = 1;
    sensorstore::SensorIdentityRecord identity;
    float first = -1, second = -1;
    int64_t measuredAtMs = 0;
    bool readsAnew = false;  // every read of the last measurement is a new reading (measuredAtMs moves on)
    bool hasMeasurement = true;
    sensorstore::OxygenCapRecord cap;
    bool capKnown = true;
    std::vector<std::vector<uint8_t>> history;  // newest first
    bool historyReadable = true;
    // Empty means that no initial record exists.
    std::vector<uint8_t> initialHmk;
    sensorstore::PhSettings ph;
    sensorstore::CondSettings cond;
    sensorstore::TurbiditySettings turbidity;
    bool settingsReadable = true;
    bool acceptT90 = true;
    // Written by their own calls, independently of the settings records above.
    float t90 = 0, slopeAdjust = 0;
    sensorstore::RalvixCapData ralvixCap;
    bool ralvixCapReadable = true;
    std::string writtenCapCode;
    // Count successful writes, so a test can detect a missing or repeated one; calibrationWrites
    // covers the pH, lyr and conductivity calls together.
    int calibrationWrites = 0, hmkWrites = 0;
};

class FakePortFacade : public sensorstore::ISensorPortFacade {
public:
    // Public so that tests can change a sensor between two calls of the store.
    std::map<std::string, FakeSensor> sensors;

    // Returns null for an unknown id. The pointer leads into the map, so changes made through it
    // persist, and it is valid until that entry is removed.
    FakeSensor* find(const std::string& id) {
        auto it = sensors.find(id);
        return it == sensors.end() ? nullptr : &it->second;
    }
    int VEX_GetSensorPort(const std::string& id) override { return find(id) ? find(id)->port : 0; }
    int VEX_GetSensorClass(const std::string& id, sensorstore::SensorIdentityRecord& identity) override;
    bool VEX_GetLastMeasurement(const std::string& id, float& a, float& b, int64_t& measuredAtMs) override;
    bool VEX_GetCapInfo(const std::string& id, sensorstore::OxygenCapRecord& cap) override;
    uint16_t VEX_GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) override;
    bool VEX_GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) override;
    bool VEX_WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_GetPhSettings(const std::string& id, sensorstore::PhSettings& s) override;
    bool VEX_GetCondSettings(const std::string& id, sensorstore::CondSettings& s) override;
    bool VEX_GetTurbiditySettings(const std::string& id, sensorstore::TurbiditySettings& s) override;
    bool VEX_SetPhSettings(const std::string& id, const sensorstore::PhSettings& s) override;
    bool VEX_SetCondSettings(const std::string& id, const sensorstore::CondSettings& s) override;
    bool VEX_SetTurbiditySettings(const std::string& id, const sensorstore::TurbiditySettings& s) override;
    bool VEX_SetSlopeAdjust(const std::string& id, float value) override;
    bool VEX_SetT90(const std::string& id, float value) override;
    // This and the next call answer false even for known sensors, as no field backs them.
    bool VEX_HasDeviceStatus(const std::string&) override { return false; }
    bool VEX_GetMeasurementStatusBit(const std::string&) override { return false; }
    bool VEX_GetRalvixCapData(const std::string& id, sensorstore::RalvixCapData& cap) override;
    bool VEX_SetRalvixCapCode(const std::string& id, const std::string& capCode) override;
    bool VEX_SetSensorAlias(const std::string& id, const std::string& alias) override;
    void VEX_GetSensorNames(std::vector<std::string>& ids) override;
};

// A fresh data directory and a fake port layer for every test.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeSensor& addSensor(const std::string& id, int classCode, uint16_t productCode);
    std::string dataDir() const { return dir.path().toStdString(); }
    std::string readFile(const std::string& relative) const;
    void writeFile(const std::string& relative, const std::string& text) const;
    bool exists(const std::string& relative) const;

    // Deletes its directory when destroyed. Googletest builds a new fixture object per test, so
    // files do not carry over.
    QTemporaryDir dir;
    // Shared with the installed facade: the test keeps this pointer to alter and inspect the
    // sensors that the store sees.
    std::shared_ptr<FakePortFacade> port = std::make_shared<FakePortFacade>();
};

sensorstore::JsonDocument parsed(const std::string& text);
// The message of the JSON exception a call raises ("" when it raises none).
template <typename Call>
std::string jsonError(Call call);

#include <Poco/JSON/JSONException.h>

// Catches JSON exceptions alone; another type passes through to googletest and fails the test. An
// exception with an empty message would look like success.
template <typename Call>
std::string jsonError(Call call) {
    try {
        call();
    } catch (const Poco::JSON::JSONException& e) {
        return e.message();
    }
    return "";
}
