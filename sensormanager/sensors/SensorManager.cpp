#include "sensors/SensorManager.h"

#include "analogboard/IAnalogBoard.h"

#include <Poco/UUIDGenerator.h>

#include <algorithm>
#include <set>

namespace {

std::mutex needsMutex;
std::shared_ptr<ISensorManagerNeedWired> processWiredNeeds;
std::shared_ptr<ISensorManagerNeedWireless> processWirelessNeeds;

void appendOnce(std::vector<std::string>& ids, const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

WirelessConnectionState ConnectionStateOf(const VEX_WIRELESS_SENSOR_ENTRY& entry) {
    if (entry.aborted) return kWirelessConnectionAborted;
    if (entry.requested) return entry.connected ? kWirelessConnected : kWirelessConnecting;
    return entry.connected ? kWirelessDisconnecting : kWirelessDisconnected;
}

CSensorManager::CSensorManager(std::shared_ptr<ISensorManagerNeedWired> wired,
                               std::shared_ptr<ISensorManagerNeedWireless> wireless, bool primary)
    : wiredNeeds(std::move(wired)), wirelessNeeds(std::move(wireless)), primary(primary) {}

std::shared_ptr<ISensorStatic> CSensorManager::staticFromEntry(const std::string& id,
                                                                const VEX_WIRELESS_SENSOR_ENTRY& entry) const {
    return std::make_shared<ISensorStatic_base_impl>(id, entry.typeCode, entry.model, entry.serial, std::string(),
                                                     entry.deviceCode);
}

bool CSensorManager::GetSensorIds(std::vector<std::string>& ids) {
    ids.clear();
    if (wiredNeeds) {
        std::vector<std::string> wired;
        wiredNeeds->GetWiredSensors(wired);
        for (const auto& id : wired) appendOnce(ids, id);
    }
    if (wirelessNeeds) {
        std::vector<std::string> known;
        wirelessNeeds->GetKnownSensors(known);
        for (const auto& id : known) {
            const auto state = GetConnectionState(id);
            if (state == kWirelessConnected || state == kWirelessDisconnecting) appendOnce(ids, id);
        }
    }
    if (IAnalogBoard* board = GetAnalogBoard(); board && board->IsConnected()) appendOnce(ids, board->GetSensorId());
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::unique_lock<std::shared_mutex> writing(cacheLock);
    for (auto it = cache.begin(); it != cache.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) == ids.end()) it = cache.erase(it);
        else ++it;
    }
    return true;
}

bool CSensorManager::stillServed(const std::string& id, ISensor& sensor) {
    const int connection = sensor.GetConnection();
    if (connection == kWireless) {
        const auto state = GetConnectionState(id);
        return state == kWirelessConnected || state == kWirelessDisconnecting;
    }
    if (connection == kAnalogBoard) {
        IAnalogBoard* board = GetAnalogBoard();
        return board && board->IsConnected() && board->GetSensorId() == id;
    }
    return connection != 0;
}

std::shared_ptr<ISensor> CSensorManager::cachedSensor(const std::string& id) {
    CachedSensor found;
    {
        std::shared_lock<std::shared_mutex> reading(cacheLock);
        const auto it = cache.find(id);
        if (it == cache.end()) return nullptr;
        found = it->second;
    }
    // A sensor object stays while its sensor answers on the connection it was made for.
    if (found.connection == found.sensor->GetConnection() && stillServed(id, *found.sensor)) return found.sensor;
    return nullptr;
}

std::shared_ptr<ISensor> CSensorManager::GetSensor(const std::string& id) {
    if (auto sensor = cachedSensor(id)) return sensor;
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::unique_lock<std::shared_mutex> writing(cacheLock);
    const auto cached = cache.find(id);
    std::shared_ptr<ISensor> fresh;
    if (wiredNeeds) fresh = wiredNeeds->CreateSensor(id);
    if (!fresh && wirelessNeeds) fresh = wirelessNeeds->CreateSensor(id);
    if (!fresh) {
        IAnalogBoard* board = GetAnalogBoard();
        if (board && board->IsConnected() && board->GetSensorId() == id) fresh.reset(board->CreateSensor());
    }
    if (fresh && fresh->GetConnection() == kWireless) {
        const auto state = GetConnectionState(id);
        if (state != kWirelessConnected && state != kWirelessDisconnecting) fresh.reset();
    }
    if (!fresh) {
        if (cached != cache.end()) cache.erase(cached);
        return nullptr;
    }
    cache[id] = {fresh, fresh->GetConnection()};
    return fresh;
}

std::shared_ptr<ISensorStatic> CSensorManager::GetSensorStatic(const std::string& id) {
    if (primary) {
        if (wiredNeeds) {
            std::shared_ptr<ISensor> created = wiredNeeds->CreateSensor(id);
            if (created && created->GetConnection() != kWireless) return created;
        }
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = connectList.find(id);
        if (it != connectList.end()) return it->second;
    }
    VEX_WIRELESS_SENSOR_ENTRY entry;
    if (wirelessNeeds && wirelessNeeds->GetSensorInfo(id, entry)) return staticFromEntry(id, entry);
    return nullptr;
}

bool CSensorManager::StartScan() {
    if (!wirelessNeeds || !wirelessNeeds->StartScan()) return false;
    const std::string uuid = Poco::UUIDGenerator::defaultGenerator().create().toString();
    std::lock_guard<std::recursive_mutex> guard(lock);
    scanId = uuid;
    return true;
}

bool CSensorManager::GetScanStatus(std::string& scanIdOut, int& secondsSinceStart) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        scanIdOut = scanId;
    }
    secondsSinceStart = -1;
    return wirelessNeeds && wirelessNeeds->GetScanState(secondsSinceStart);
}

bool CSensorManager::GetWirelessSensorIds(std::vector<std::string>& ids) {
    ids.clear();
    if (!wirelessNeeds) return false;
    if (!primary) return wirelessNeeds->GetKnownSensors(ids);
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<std::string> known;
    wirelessNeeds->GetKnownSensors(known);
    std::set<std::string> joined(known.begin(), known.end());
    for (const auto& [id, identity] : connectList) joined.insert(id);
    ids.assign(joined.begin(), joined.end());
    return true;
}

bool CSensorManager::HasSensor(const std::string& id) {
    std::vector<std::string> ids;
    GetWirelessSensorIds(ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool CSensorManager::IsConnectionDesired(const std::string& id) {
    if (primary) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return connectList.count(id) != 0;
    }
    VEX_WIRELESS_SENSOR_ENTRY entry;
    return wirelessNeeds && wirelessNeeds->GetSensorInfo(id, entry) && entry.requested;
}

WirelessConnectionState CSensorManager::GetConnectionState(const std::string& id) {
    VEX_WIRELESS_SENSOR_ENTRY entry;
    if (!wirelessNeeds || !wirelessNeeds->GetSensorInfo(id, entry)) return kWirelessNotFound;
    return ConnectionStateOf(entry);
}

WirelessAbortReason CSensorManager::GetAbortReason(const std::string& id) {
    VEX_WIRELESS_SENSOR_ENTRY entry;
    if (!wirelessNeeds || !wirelessNeeds->GetSensorInfo(id, entry) || !entry.aborted) return kAbortNone;
    return static_cast<WirelessAbortReason>(entry.abortReason);
}

bool CSensorManager::ConnectSensor(const std::string& id) {
    if (!wirelessNeeds) return false;
    if (!primary) {
        wirelessNeeds->ConnectSensor(id);
        return true;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (!connectList.empty()) {
            std::vector<std::string> known;
            if (!wirelessNeeds->GetKnownSensors(known)) known.clear();
            for (auto it = connectList.begin(); it != connectList.end();) {
                if (std::find(known.begin(), known.end(), it->first) == known.end()) it = connectList.erase(it);
                else ++it;
            }
        }
        if (!connectList.count(id)) {
            VEX_WIRELESS_SENSOR_ENTRY entry;
            if (!wirelessNeeds->GetSensorInfo(id, entry)) return false;
            connectList[id] = staticFromEntry(id, entry);
        }
    }
    wirelessNeeds->ConnectSensor(id);
    return true;
}

bool CSensorManager::DisconnectSensor(const std::string& id) {
    if (primary) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        connectList.erase(id);
    }
    if (wirelessNeeds) wirelessNeeds->DisconnectSensor(id);
    return true;
}

void CSensorManager::GetAdapterIds(std::vector<std::string>& ids) {
    ids.clear();
    if (wirelessNeeds) wirelessNeeds->GetAdapters(ids);
}

std::shared_ptr<ISensorManager> CSensorManager::GetAdapter(const std::string& adapterId) {
    if (!primary || !wirelessNeeds) return nullptr;
    auto limited = wirelessNeeds->ForAdapter(adapterId);
    if (!limited) return nullptr;
    return std::make_shared<CSensorManager>(nullptr, std::move(limited), false);
}

void SetWiredNeeds(std::shared_ptr<ISensorManagerNeedWired> needs) {
    std::lock_guard<std::mutex> guard(needsMutex);
    processWiredNeeds = std::move(needs);
}

void SetWirelessNeeds(std::shared_ptr<ISensorManagerNeedWireless> needs) {
    std::lock_guard<std::mutex> guard(needsMutex);
    processWirelessNeeds = std::move(needs);
}

ISensorManager& GetSensorManagerInstance() {
    static CSensorManager instance = [] {
        std::lock_guard<std::mutex> guard(needsMutex);
        return CSensorManager(processWiredNeeds, processWirelessNeeds, true);
    }();
    return instance;
}
