#pragma once

// A scripted sensor model behind the HTTP API: sensors with fixed parameters, values and
// documents, and a sensor manager with wired and wireless sensors, scans and adapters.

#include "calibration/RalvixCalibration.h"
#include "sensors/SensorManager.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korvane::testing {

struct FakeMode {
    std::string name;
    std::vector<std::pair<std::string, double>> units;  // unit, value
};

struct FakeParameter {
    std::string name;
    std::vector<FakeMode> modes;
};

// Threads: the test sets it up; the server's handler threads call it. Locks: mutex guards the
// settings, calibration and store records (the public fields are set before serving).
class FakeSensor : public ISensor {
public:
    FakeSensor(std::string id, int type, int connection) : id(std::move(id)), type(type), connection(connection) {}

    std::string GetUniqueId() const override { return id; }
    int GetType() const override { return type; }
    std::string GetModel() const override { return model; }
    std::string GetSerialNo() const override { return serialNo; }
    std::string GetSwVersion() const override { return swVersion; }
    uint16_t GetProductCode() const override { return 0x1105; }

    int GetConnection() const override { return connection; }
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool Update() override { return updateOk; }
    void SetMeasurement(double value, double temperature) override;
    double GetMeasurement() const override { return 0; }
    int64_t GetMeasuredAtMs() const override { return measuredAtMs; }
    double GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const override;
    bool GetRange(const std::string&, const std::string&, const std::string&, SensorRange&) const override { return false; }
    bool WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) override;
    bool ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) const override;
    void GetCalibrationList(std::vector<std::string>& list) const override;
    bool ReadCalibrationDocument(const std::string& name, std::string& text) const override;
    bool CalibStore(const std::string& text) override;
    bool IsAutoReadRequested() const override { return autoReadRequested; }
    bool IsAutoReadActive() const override { return false; }
    bool SetAutoReadState(bool active, bool resetRequest) override;

    std::string id;
    int type;
    int connection;
    std::string model = "PH-SIM", serialNo = "PH1", swVersion = "1.2.3";
    std::vector<FakeParameter> parameters;
    bool updateOk = true;
    int64_t measuredAtMs = 0;
    bool autoReadRequested = false;
    bool hasState = true;
    bool storeOk = true;
    // How long a store takes, as a slow sensor's does.
    std::chrono::milliseconds storeTakes{0};

    mutable std::mutex mutex;
    std::map<std::string, std::string> settings;      // document name -> text
    std::map<std::string, std::string> calibrations;  // record name -> text
    mutable std::vector<std::string> calibrationReads;        // names asked for
    std::vector<std::string> stored;                  // CalibStore texts
    std::vector<std::pair<bool, bool>> autoReadStates;
    std::pair<double, double> measurement{0, 0};
};

struct FakeWirelessEntry {
    std::string model = "LYR-SIM", serialNo = "W1";
    int type = 2;
    bool desired = false;
    WirelessConnectionState state = kWirelessDisconnected;
    WirelessAbortReason abortReason = kAbortNone;
};

// Threads: as FakeSensor. It owns its sensors and adapters (shared with the handlers that got
// them). Locks: the recursive mutex guards the maps and the scan, so an adapter may ask its parent.
class FakeSensorManager : public ISensorManager {
public:
    bool GetSensorIds(std::vector<std::string>& list) override;
    std::shared_ptr<ISensor> GetSensor(const std::string& id) override;
    std::shared_ptr<ISensorStatic> GetSensorStatic(const std::string& id) override;
    bool StartScan() override;
    bool GetScanStatus(std::string& scanId, int& secondsSinceStart) override;
    bool GetWirelessSensorIds(std::vector<std::string>& list) override;
    bool HasSensor(const std::string& id) override;
    bool IsConnectionDesired(const std::string& id) override;
    WirelessConnectionState GetConnectionState(const std::string& id) override;
    WirelessAbortReason GetAbortReason(const std::string& id) override;
    bool ConnectSensor(const std::string& id) override;
    bool DisconnectSensor(const std::string& id) override;
    void GetAdapterIds(std::vector<std::string>& list) override;
    std::shared_ptr<ISensorManager> GetAdapter(const std::string& adapterId) override;

    std::shared_ptr<FakeSensor> addSensor(const std::string& id, int type, int connection);

    std::recursive_mutex mutex;
    std::map<std::string, std::shared_ptr<FakeSensor>> sensors;
    std::map<std::string, FakeWirelessEntry> wireless;
    std::map<std::string, std::shared_ptr<FakeSensorManager>> adapters;
    bool scanActive = false;
    int scanSeconds = -1;
    std::string scanId;
    bool startScanOk = true;
    int startScanCalls = 0;
    bool refuseConnect = false;
    // A requested connection or disconnection completes at once.
    bool completeAtOnce = true;
    std::vector<std::string> connects, disconnects;
};

// Sessions whose answers are set by the test; the calls are recorded.
class FakeRalvixCalibration : public IRalvixCalibration {
public:
    bool GetCalibStatus(const std::string&, RalvixCalibrationStatus& s) override {
        s = status;
        return true;
    }
    int DoCalPoint(const std::string&, int32_t point, double standard) override {
        points.emplace_back(point, standard);
        return result;
    }
    int DoAutoread(const std::string&) override { return result; }
    bool GetAutoreadResult(const std::string&, AutoReadResult& r) override {
        r = autoRead;
        return autoReadDone;
    }
    int DoAutoreadCancel(const std::string&) override { return result; }
    int DoCancel(const std::string&) override { return result; }
    int AcceptCalibration(const std::string&, const std::string& completedAt, const std::string& user,
                          bool bDefault) override {
        accepts.push_back(completedAt + "|" + user + "|" + (bDefault ? "1" : "0"));
        return result;
    }

    RalvixCalibrationStatus status;
    int result = 0;
    bool autoReadDone = false;
    AutoReadResult autoRead;
    std::vector<std::pair<int32_t, double>> points;
    std::vector<std::string> accepts;
};

}  // namespace korvane::testing
