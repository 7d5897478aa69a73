/*
 * Adapts the sensor manager's wired and wireless interfaces to the port layer. Wired calls go
 * through the sensor port facade, while wireless calls go to the WIRELESS_ functions, with an
 * adapter id for a one-adapter view and without one for the whole set. Sensor objects on both
 * sides come from MakeSensor with a shared ISensorNeeds, and wireless entries get their type code
 * added on the way back. The two getters at the end hand out the shared instances that start-up
 * code installs in the manager.
 */
#include "sensors/SensorManagerNeeds.h"

#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessOperations.h"
#include "sensors/SensorClasses.h"
#include "store/SensorPortFacade.h"

int SensorTypeOfDeviceClass(int deviceClass) {
    using namespace sensorstore;
    // Indexed by device class, so the position of each element matters. Device code 0x7001 shifted
    // right by 12 gives 7, which selects kTypeOxygen; 0x1105 gives 1, kTypePh.
    static const int types[] = {kTypeUnknown, kTypePh,  kTypeUnknown, kTypeConductivity, kTypeUnknown,
                                kTypeUnknown, kTypeOrp, kTypeOxygen,  kTypeUnknown,      kTypeTurbidity};
    // Four bits can hold 10 to 15, which lie past the end of the table, so the range check has to
    // come before the index.
    return deviceClass >= 0 && deviceClass <= 9 ? types[deviceClass] : kTypeUnknown;
}

WiredSensorManagerNeeds::WiredSensorManagerNeeds(std::shared_ptr<ISensorNeeds> sensorNeeds) : needs(std::move(sensorNeeds)) {}

// Port numbers 2 to 5 are the wired ports (1 is wireless, 0 unknown).
bool WiredSensorManagerNeeds::IsWiredSensor(const std::string& id) {
    return sensorstore::sensorPortFacade()->VEX_GetSensorPort(id) > 1;
}

// Appends without clearing, so ids already in the caller's vector stay. The port is looked up once
// per name, after the names were fetched.
void WiredSensorManagerNeeds::GetWiredSensors(std::vector<std::string>& ids) {
    std::vector<std::string> all;
    sensorstore::sensorPortFacade()->VEX_GetSensorNames(all);
    for (const auto& id : all)
        if (IsWiredSensor(id)) ids.push_back(id);
}

std::unique_ptr<ISensor> WiredSensorManagerNeeds::CreateSensor(const std::string& id) { return MakeSensor(id, needs); }

namespace {

// The type its product code gives a found entry.
bool typed(bool found, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    // The entry is touched only on success, so after a failed lookup the caller's type code stays
    // as it was.
    if (found) entry.typeCode = SensorTypeOfDeviceClass(entry.deviceCode >> 12);
    return found;
}

std::unique_ptr<ISensor> makeWirelessSensor(const std::string& id, const std::shared_ptr<ISensorNeeds>& needs) {
    auto sensor = MakeSensor(id, needs);
    // MakeSensor knows nothing of the side that asked, so an id that now sits on another
    // connection would yield an object here too. It is dropped, and the wireless side never hands
    // out a sensor of another connection.
    if (sensor && sensor->GetConnection() != kWireless) return nullptr;
    return sensor;
}

}  // namespace

WirelessOneCentral::WirelessOneCentral(std::string adapter) : adapterId(std::move(adapter)) {}

bool WirelessOneCentral::StartScan() { return WIRELESS_StartScan(adapterId); }

bool WirelessOneCentral::GetScanState(int& seconds) { return WIRELESS_GetScanState(seconds, adapterId); }

bool WirelessOneCentral::GetKnownSensors(std::vector<std::string>& ids) {
    return WIRELESS_GetKnownSensors(ids, adapterId);
}

bool WirelessOneCentral::ConnectSensor(const std::string& id) { return WIRELESS_ConnectSensor(id, adapterId); }

bool WirelessOneCentral::DisconnectSensor(const std::string& id) { return WIRELESS_DisconnectSensor(id, adapterId); }

bool WirelessOneCentral::GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    // The type code stays as the port layer left it; the derived class adds the type on top of
    // this call.
    return WIRELESS_GetSensorInfo(id, entry, adapterId);
}

// Clearing rather than returning at once keeps ids from an earlier call out of the result.
void WirelessOneCentral::GetAdapters(std::vector<std::string>& ids) { ids.clear(); }

bool WirelessOneCentral::GetAdapterInfo(const std::string&, VEX_SENSOR_IDENTITY&) { return false; }

std::shared_ptr<ISensorManagerNeedWireless> WirelessOneCentral::ForAdapter(const std::string&) { return nullptr; }

WirelessSensorManagerNeedsOneCentral::WirelessSensorManagerNeedsOneCentral(std::shared_ptr<ISensorNeeds> sensorNeeds,
                                                                           std::string adapter)
    : WirelessOneCentral(std::move(adapter)), needs(std::move(sensorNeeds)) {}

bool WirelessSensorManagerNeedsOneCentral::GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    // The entry is passed by reference, so typed() sees what the inner call filled in, whatever
    // order the arguments are evaluated in.
    return typed(WirelessOneCentral::GetSensorInfo(id, entry), entry);
}

std::unique_ptr<ISensor> WirelessSensorManagerNeedsOneCentral::CreateSensor(const std::string& id) {
    return makeWirelessSensor(id, needs);
}

WirelessSensorManagerNeeds::WirelessSensorManagerNeeds(std::shared_ptr<ISensorNeeds> sensorNeeds)
    : needs(std::move(sensorNeeds)) {}

bool WirelessSensorManagerNeeds::StartScan() { return WIRELESS_StartScan(); }

bool WirelessSensorManagerNeeds::GetScanState(int& seconds) { return WIRELESS_GetScanState(seconds); }

bool WirelessSensorManagerNeeds::GetKnownSensors(std::vector<std::string>& ids) { return WIRELESS_GetKnownSensors(ids); }

bool WirelessSensorManagerNeeds::ConnectSensor(const std::string& id) { return WIRELESS_ConnectSensor(id); }

bool WirelessSensorManagerNeeds::DisconnectSensor(const std::string& id) { return WIRELESS_DisconnectSensor(id); }

bool WirelessSensorManagerNeeds::GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    return typed(WIRELESS_GetSensorInfo(id, entry), entry);
}

std::unique_ptr<ISensor> WirelessSensorManagerNeeds::CreateSensor(const std::string& id) {
    return makeWirelessSensor(id, needs);
}

void WirelessSensorManagerNeeds::GetAdapters(std::vector<std::string>& ids) {
    ids.clear();
    VEX_GetCentralIds(ids);
}

bool WirelessSensorManagerNeeds::GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) {
    return WIRELESS_GetAdapterInfo(adapterId, info);
}

// A view of any adapter id; the port layer answers false for one it does not know.
std::shared_ptr<ISensorManagerNeedWireless> WirelessSensorManagerNeeds::ForAdapter(const std::string& adapterId) {
    // The view gets its own SensorNeeds, not this object's `needs`, so a needs object passed to
    // the constructor does not reach the views.
    return std::make_shared<WirelessSensorManagerNeedsOneCentral>(std::make_shared<SensorNeeds>(), adapterId);
}

std::shared_ptr<WiredSensorManagerNeeds> GetWiredSensorManagerNeeds() {
    // A function-local static is initialised once even when several threads arrive together, so
    // all callers share one object.
    static const auto instance = std::make_shared<WiredSensorManagerNeeds>(std::make_shared<SensorNeeds>());
    return instance;
}

std::shared_ptr<WirelessSensorManagerNeeds> GetWirelessSensorManagerNeeds() {
    static const auto instance = std::make_shared<WirelessSensorManagerNeeds>(std::make_shared<SensorNeeds>());
    return instance;
}
