#include "sensors/SensorManagerNeeds.h"

#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessOperations.h"
#include "sensors/SensorClasses.h"

int SensorTypeOfDeviceClass(int deviceClass) {
    using namespace sensorstore;
    static const int types[] = {kTypeUnknown, kTypePh,  kTypeUnknown, kTypeConductivity, kTypeUnknown,
                                kTypeUnknown, kTypeOrp, kTypeOxygen,  kTypeUnknown,      kTypeTurbidity};
    return deviceClass >= 0 && deviceClass <= 9 ? types[deviceClass] : kTypeUnknown;
}

WiredSensorManagerNeeds::WiredSensorManagerNeeds(std::shared_ptr<ISensorNeeds> sensorNeeds) : needs(std::move(sensorNeeds)) {}

bool WiredSensorManagerNeeds::IsWiredSensor(const std::string& id) {
    const int connection = needs->GetSlot(id);
    return connection >= kWiredA && connection <= kWiredD;
}

void WiredSensorManagerNeeds::GetWiredSensors(std::vector<std::string>& ids) {
    std::vector<std::string> all;
    VEX_GetSensorIds(all);
    for (const auto& id : all)
        if (IsWiredSensor(id)) ids.push_back(id);
}

std::unique_ptr<ISensor> WiredSensorManagerNeeds::CreateSensor(const std::string& id) { return MakeSensor(id, needs); }

WirelessSensorManagerNeeds::WirelessSensorManagerNeeds(std::shared_ptr<ISensorNeeds> sensorNeeds, std::string centralId)
    : needs(std::move(sensorNeeds)), central(std::move(centralId)) {}

bool WirelessSensorManagerNeeds::StartScan() { return central.empty() ? WIRELESS_StartScan() : WIRELESS_StartScan(central); }

bool WirelessSensorManagerNeeds::GetScanState(int& seconds) {
    return central.empty() ? WIRELESS_GetScanState(seconds) : WIRELESS_GetScanState(seconds, central);
}

bool WirelessSensorManagerNeeds::GetKnownSensors(std::vector<std::string>& ids) {
    return central.empty() ? WIRELESS_GetKnownSensors(ids) : WIRELESS_GetKnownSensors(ids, central);
}

bool WirelessSensorManagerNeeds::ConnectSensor(const std::string& id) {
    return central.empty() ? WIRELESS_ConnectSensor(id) : WIRELESS_ConnectSensor(id, central);
}

bool WirelessSensorManagerNeeds::DisconnectSensor(const std::string& id) {
    return central.empty() ? WIRELESS_DisconnectSensor(id) : WIRELESS_DisconnectSensor(id, central);
}

bool WirelessSensorManagerNeeds::GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    const bool found = central.empty() ? WIRELESS_GetSensorInfo(id, entry) : WIRELESS_GetSensorInfo(id, entry, central);
    if (found) entry.typeCode = SensorTypeOfDeviceClass(entry.deviceCode >> 12);
    return found;
}

std::unique_ptr<ISensor> WirelessSensorManagerNeeds::CreateSensor(const std::string& id) {
    auto sensor = MakeSensor(id, needs);
    if (sensor && sensor->GetConnection() != kWireless) return nullptr;
    return sensor;
}

void WirelessSensorManagerNeeds::GetAdapters(std::vector<std::string>& ids) {
    ids.clear();
    if (central.empty()) VEX_GetCentralIds(ids);
}

bool WirelessSensorManagerNeeds::GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) {
    return central.empty() && WIRELESS_GetAdapterInfo(adapterId, info);
}

std::shared_ptr<ISensorManagerNeedWireless> WirelessSensorManagerNeeds::ForAdapter(const std::string& centralId) {
    if (!central.empty() || !VEX_FindCentral(centralId)) return nullptr;
    return std::make_shared<WirelessSensorManagerNeeds>(needs, centralId);
}

std::shared_ptr<WiredSensorManagerNeeds> GetWiredSensorManagerNeeds() {
    static const auto instance = std::make_shared<WiredSensorManagerNeeds>(std::make_shared<SensorNeeds>());
    return instance;
}

std::shared_ptr<WirelessSensorManagerNeeds> GetWirelessSensorManagerNeeds() {
    static const auto instance = std::make_shared<WirelessSensorManagerNeeds>(std::make_shared<SensorNeeds>());
    return instance;
}
