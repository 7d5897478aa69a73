#include "FakeSensorModel.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace korvane::testing {

std::vector<std::string> FakeSensor::GetParameters() const {
    std::vector<std::string> names;
    for (const auto& p : parameters) names.push_back(p.name);
    return names;
}

std::vector<std::string> FakeSensor::GetModes(const std::string& parameter) const {
    std::vector<std::string> names;
    for (const auto& p : parameters)
        if (p.name == parameter)
            for (const auto& m : p.modes) names.push_back(m.name);
    return names;
}

std::vector<std::string> FakeSensor::GetUnits(const std::string& parameter, const std::string& mode) const {
    std::vector<std::string> names;
    for (const auto& p : parameters)
        if (p.name == parameter)
            for (const auto& m : p.modes)
                if (m.name == mode)
                    for (const auto& u : m.units) names.push_back(u.first);
    return names;
}

double FakeSensor::GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const {
    for (const auto& p : parameters)
        if (p.name == parameter)
            for (const auto& m : p.modes)
                if (m.name == mode)
                    for (const auto& u : m.units)
                        if (u.first == unit) return u.second;
    return std::numeric_limits<double>::quiet_NaN();
}

void FakeSensor::SetMeasurement(double value, double temperature) {
    std::lock_guard<std::mutex> lock(mutex);
    measurement = {value, temperature};
}

bool FakeSensor::WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    if (format != "json") return false;
    settings[name] = text;
    return true;
}

bool FakeSensor::ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = settings.find(name);
    if (format != "json" || it == settings.end()) return false;
    text = it->second;
    return true;
}

void FakeSensor::GetCalibrationList(std::vector<std::string>& list) const {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& c : calibrations) list.push_back(c.first);
}

bool FakeSensor::ReadCalibrationDocument(const std::string& name, std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex);
    calibrationReads.push_back(name);
    const auto it = calibrations.find(name);
    if (it == calibrations.end()) return false;
    text = it->second;
    return true;
}

bool FakeSensor::CalibStore(const std::string& text) {
    std::this_thread::sleep_for(storeTakes);
    std::lock_guard<std::mutex> lock(mutex);
    stored.push_back(text);
    return storeOk;
}

bool FakeSensor::SetAutoReadState(bool active, bool resetRequest) {
    std::lock_guard<std::mutex> lock(mutex);
    autoReadStates.emplace_back(active, resetRequest);
    return hasState;
}

std::shared_ptr<FakeSensor> FakeSensorManager::addSensor(const std::string& id, int type, int connection) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto sensor = std::make_shared<FakeSensor>(id, type, connection);
    sensors[id] = sensor;
    return sensor;
}

bool FakeSensorManager::GetSensorIds(std::vector<std::string>& list) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    list.clear();
    for (const auto& s : sensors) list.push_back(s.first);
    return true;
}

std::shared_ptr<ISensor> FakeSensorManager::GetSensor(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto it = sensors.find(id);
    if (it != sensors.end()) return it->second;
    const auto w = wireless.find(id);
    if (w != wireless.end() && (w->second.state == kWirelessConnected || w->second.state == kWirelessDisconnecting)) {
        auto sensor = std::make_shared<FakeSensor>(id, w->second.type, 5);
        sensor->model = w->second.model;
        sensor->serialNo = w->second.serialNo;
        return sensor;
    }
    return {};
}

std::shared_ptr<ISensorStatic> FakeSensorManager::GetSensorStatic(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto w = wireless.find(id);
    if (w == wireless.end()) return {};
    return std::make_shared<ISensorStatic_base_impl>(id, w->second.type, w->second.model, w->second.serialNo, "",
                                                     0x2001);
}

bool FakeSensorManager::StartScan() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    ++startScanCalls;
    if (!startScanOk) return false;
    scanActive = true;
    scanSeconds = 0;
    scanId = "scan-" + std::to_string(startScanCalls);
    return true;
}

bool FakeSensorManager::GetScanStatus(std::string& id, int& seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    id = scanId;
    seconds = scanSeconds;
    return scanActive;
}

bool FakeSensorManager::GetWirelessSensorIds(std::vector<std::string>& list) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    list.clear();
    for (const auto& w : wireless) list.push_back(w.first);
    return true;
}

bool FakeSensorManager::HasSensor(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return wireless.count(id) > 0;
}

bool FakeSensorManager::IsConnectionDesired(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto w = wireless.find(id);
    return w != wireless.end() && w->second.desired;
}

WirelessConnectionState FakeSensorManager::GetConnectionState(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto w = wireless.find(id);
    return w == wireless.end() ? kWirelessNotFound : w->second.state;
}

WirelessAbortReason FakeSensorManager::GetAbortReason(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto w = wireless.find(id);
    return w == wireless.end() ? kAbortNone : w->second.abortReason;
}

bool FakeSensorManager::ConnectSensor(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    connects.push_back(id);
    const auto w = wireless.find(id);
    if (refuseConnect || w == wireless.end()) return false;
    w->second.desired = true;
    w->second.state = completeAtOnce ? kWirelessConnected : kWirelessConnecting;
    return true;
}

bool FakeSensorManager::DisconnectSensor(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    disconnects.push_back(id);
    const auto w = wireless.find(id);
    if (w != wireless.end()) {
        w->second.desired = false;
        w->second.state = completeAtOnce ? kWirelessDisconnected : kWirelessDisconnecting;
    }
    return true;
}

void FakeSensorManager::GetAdapterIds(std::vector<std::string>& list) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    list.clear();
    for (const auto& a : adapters) list.push_back(a.first);
}

std::shared_ptr<ISensorManager> FakeSensorManager::GetAdapter(const std::string& adapterId) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto it = adapters.find(adapterId);
    if (it == adapters.end()) return {};
    return it->second;
}

}  // namespace korvane::testing
