#include "sensors/VexSensorManager.h"

#include "logging/Logger.h"

#include <Poco/Exception.h>
#include <Poco/ThreadPool.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace korvane::core::lib::measurement::vex {
namespace {

using logging::logDebug;
using logging::logTrace;
using logging::logWarning;

constexpr int kFailuresBeforeClearing = 5;
// The sensor manager reads each wired sensor about every 0.5 s. Polled at a quarter second, a
// reading reaches the event stream at most about 0.8 s after it was made, so a user sampling once a
// second always finds a reading made after its last one, whatever its phase against this poll.
constexpr auto kUpdatePeriod = std::chrono::milliseconds(250);

bool throttled(int count) { return count == 1 || count % 10 == 0; }

}  // namespace

VexSensorManager::VexSensorManager(ApiClientPtr apiClient)
    : client(std::move(apiClient)),
      updaterTask(std::make_shared<korvane::utils::RunnableTask>([this] { updaterLoop(); })) {}

VexSensorManager::~VexSensorManager() { StopUpdatingSensorlist(); }

void VexSensorManager::StartUpdatingSensorlist() {
    logTrace() << "VexSensorManager::StartUpdatingSensorlist() called.";
    std::unique_lock guard(listLock);
    if (loopActive) return;
    running = true;
    loopActive = true;
    try {
        Poco::ThreadPool::defaultPool().start(*updaterTask, "sensorlist_updater");
    } catch (const Poco::NoThreadAvailableException&) {
        loopActive = false;
        logging::logCritical() << "No thread available for sensorlist_updater_ task.";
    } catch (...) {
        loopActive = false;
        logging::logCritical() << "Exception while starting sensorlist_updater_ thread.";
    }
}

void VexSensorManager::StopUpdatingSensorlist() {
    {
        std::unique_lock guard(listLock);
        std::lock_guard wakeGuard(wakeMutex);
        running = false;
    }
    wake.notify_all();
    while (loopActive) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void VexSensorManager::updaterLoop() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (running) {
        next += kUpdatePeriod;
        runCycle();
        const auto now = Clock::now();
        if (next < now) next = now + kUpdatePeriod;
        std::unique_lock guard(wakeMutex);
        wake.wait_until(guard, next, [this] { return !running; });
    }
    loopActive = false;
}

// A cycle that throws is logged and counted as failed; the updater goes on. What a cycle read is
// passed on only when it changed something: a new reading, a sensor come or gone, a failed read.
void VexSensorManager::runCycle() {
    VexApiStatus status = VexApiStatus::kFailed;
    cycleChanged = false;
    try {
        status = UpdateSensorList();
    } catch (const std::exception& e) {
        logging::logError() << "VexSensorManager: sensor list update failed with an exception: " << e.what();
    } catch (...) {
        logging::logError() << "VexSensorManager: sensor list update failed with an unknown exception";
    }
    if (status == VexApiStatus::kSuccess) {
        failedCycles = 0;
    } else {
        cycleChanged = true;
        if (throttled(++failedCycles)) logWarning() << "Sensor list update failed";
    }
    if (!cycleChanged) return;
    std::lock_guard guard(callbackMutex);
    if (cycleDone) cycleDone();
}

VexApiStatus VexSensorManager::UpdateSensorList() {
    logTrace() << "VexSensorManager::UpdateSensorList() called.";
    dto::SensorListDto list;
    const VexApiStatus status = client->FetchSensorList(list);
    if (status != VexApiStatus::kSuccess) {
        if (throttled(++failedListReads)) logWarning() << "VexSensorManager: Failed to get connected sensor list";
        if (failedListReads >= kFailuresBeforeClearing && !GetSensorIdList().empty()) {
            logWarning() << "VexSensorManager: API unreachable after 5 consecutive failures. Clearing all sensors.";
            clear_all_sensors();
        }
        return status;
    }
    failedListReads = 0;
    refreshKnownSensors(list.sensors);
    addNewSensors(list.sensors);
    return VexApiStatus::kSuccess;
}

void VexSensorManager::refreshKnownSensors(const std::vector<std::string>& listed) {
    for (const auto& id : GetSensorIdList()) {
        if (std::find(listed.begin(), listed.end(), id) == listed.end()) {
            logDebug() << "VexSensorManager: Sensor " << id << " disconnected. Removing from list.";
            remove_sensor(id);
            cycleChanged = true;
            continue;
        }
        const SensorPtr sensor = GetSensor(id);
        if (!sensor) continue;
        const int availableBefore = sensor->GetAvailability();
        sensor->SetAvailability(kAvailable);
        if (sensor->refreshLiveData() != VexApiStatus::kSuccess) {
            cycleChanged = true;
            continue;
        }
        if (!passOn(id, sensor->GetLiveData()) && availableBefore == kAvailable) continue;
        cycleChanged = true;
        std::lock_guard guard(callbackMutex);
        if (sensorUpdated) sensorUpdated(sensor);
    }
    for (auto passed = passedReadTimes.begin(); passed != passedReadTimes.end();)
        passed = GetSensor(passed->first) ? std::next(passed) : passedReadTimes.erase(passed);
}

// Whether the refreshed reading is another than the one last passed on for the sensor, and notes
// it. Without read times (a sensor manager that sends none) every reading counts as new.
bool VexSensorManager::passOn(const std::string& id, const std::shared_ptr<const dto::LiveDataDto>& live) {
    if (!live || live->measuredAtMs == 0) return true;
    const auto passed = passedReadTimes.find(id);
    if (passed != passedReadTimes.end() && passed->second == live->measuredAtMs) return false;
    passedReadTimes[id] = live->measuredAtMs;
    return true;
}

void VexSensorManager::addNewSensors(const std::vector<std::string>& listed) {
    for (const auto& id : listed) {
        if (GetSensor(id)) continue;
        auto probe = std::make_shared<VexBaseSensor>(client, id, SensorType::kUnknown);
        if (probe->refreshLiveData() != VexApiStatus::kSuccess) {
            logWarning() << "VexSensorManager: New sensor " << id
                         << " Found. Update Live data error. Can not be added to the list.";
            continue;
        }
        SensorPtr wrapper = makeWrapper(probe);
        if (wrapper != probe) wrapper->refreshLiveData();
        add_sensor(id, wrapper);
        cycleChanged = true;
        logDebug() << "VexSensorManager: New sensor " << id << " Found.";
    }
}

// The typed wrapper for the type text of the probe's live data; the probe itself for an unknown type.
SensorPtr VexSensorManager::makeWrapper(const SensorPtr& probe) const {
    const std::string& id = probe->GetId();
    switch (korvane::vex::sensorKindFromTypeName(probe->GetLiveData()->MeasureInfo.type)) {
        case SensorType::kPh: return std::make_shared<VexpHSensor>(client, id);
        case SensorType::kLyr: return std::make_shared<VexLyrSensor>(client, id);
        case SensorType::kConductivity: return std::make_shared<VexConductivitySensor>(client, id);
        case SensorType::kOrp: return std::make_shared<VexOrpSensor>(client, id);
        case SensorType::kTurbidity: return std::make_shared<VexTurbiditySensor>(client, id);
        case SensorType::kBod: return std::make_shared<VexBodSensor>(client, id);
        case SensorType::kUninitialized: return std::make_shared<VexBaseSensor>(client, id, SensorType::kUninitialized);
        default: return probe;
    }
}

SensorPtr VexSensorManager::GetSensor(const std::string& id) const {
    std::shared_lock guard(listLock);
    const auto found = sensors.find(id);
    return found == sensors.end() ? nullptr : found->second;
}

std::vector<SensorPtr> VexSensorManager::GetSensors() const {
    std::shared_lock guard(listLock);
    std::vector<SensorPtr> all;
    for (const auto& entry : sensors) all.push_back(entry.second);
    return all;
}

std::vector<std::string> VexSensorManager::GetSensorIdList() const {
    std::shared_lock guard(listLock);
    std::vector<std::string> ids;
    for (const auto& entry : sensors) ids.push_back(entry.first);
    return ids;
}

ApiClientPtr VexSensorManager::GetApiClient() const {
    std::shared_lock guard(listLock);
    return client;
}

void VexSensorManager::add_sensor(const std::string& id, SensorPtr sensor) {
    logTrace() << "VexSensorManager::add_sensor() called. sensor_id " << id;
    std::unique_lock guard(listLock);
    sensors[id] = std::move(sensor);
}

void VexSensorManager::remove_sensor(const std::string& id) {
    logTrace() << "VexSensorManager::remove_sensor() called. sensor_id " << id;
    std::unique_lock guard(listLock);
    sensors.erase(id);
}

void VexSensorManager::clear_all_sensors() {
    logTrace() << "VexSensorManager::clear_all_sensors() called.";
    std::unique_lock guard(listLock);
    sensors.clear();
}

void VexSensorManager::SetSensorUpdatedCallback(SensorUpdated callback) {
    std::unique_lock guard(callbackMutex);
    std::swap(sensorUpdated, callback);
    guard.unlock();
}

void VexSensorManager::SetCycleDoneCallback(CycleDone callback) {
    std::unique_lock guard(callbackMutex);
    std::swap(cycleDone, callback);
    guard.unlock();
}

VexApiStatus VexSensorManager::GetCalculationDefaultValues(vexpb::CalculationDefaultValues& values) {
    dto::CalculationDefaultValuesDto record;
    const VexApiStatus status = client->FetchCalculationDefaultValues(record);
    if (status == VexApiStatus::kSuccess) values = toCalculationDefaultValues(record);
    return status;
}
VexApiStatus VexSensorManager::GetCalculationDefaultValues(dto::CalculationDefaultValuesDto& values) {
    return client->FetchCalculationDefaultValues(values);
}
VexApiStatus VexSensorManager::SetCalculationDefaultValues(const vexpb::CalculationDefaultValues& values) {
    return client->PostCalculationDefaultValues(toCalculationDefaultValuesDto(values));
}
VexApiStatus VexSensorManager::SetCalculationDefaultValues(const dto::CalculationDefaultValuesDto& values) {
    return client->PostCalculationDefaultValues(values);
}
VexApiStatus VexSensorManager::GetCurrentAirPressure(vexpb::AirPressure& pressure) {
    dto::AirPressureDto record;
    const VexApiStatus status = client->FetchAirPressure(record);
    if (status == VexApiStatus::kSuccess) pressure = toAirPressure(record);
    return status;
}
VexApiStatus VexSensorManager::GetCurrentAirPressure(dto::AirPressureDto& pressure) {
    return client->FetchAirPressure(pressure);
}
bool VexSensorManager::DoWirelessScan(tessaro::vex::wireless::ScanWirelessSensorsResponse& reply) {
    return client->ScanWirelessSensors(reply);
}
bool VexSensorManager::GetWirelessSensors(tessaro::vex::wireless::AvailableWirelessSensorsResponse& reply) {
    return client->FetchWirelessSensors(reply);
}
bool VexSensorManager::ConnectWirelessSensors(const tessaro::vex::wireless::WirelessSensorsConnectionRequest& request,
                                              tessaro::vex::wireless::WirelessSensorConnectionResponse& reply) {
    return client->ConnectWirelessSensors(request, reply);
}
bool VexSensorManager::DisconnectWirelessSensor(const tessaro::vex::wireless::WirelessSensorDisconnectRequest& request,
                                                tessaro::vex::wireless::WirelessSensorConnectionResponse& reply) {
    return client->DisconnectWirelessSensor(request, reply);
}
bool VexSensorManager::SetSensorAutoReadState(const std::string& id, bool active, std::optional<bool> resetRequest) {
    return client->PostAutoReadState(id, active, resetRequest);
}

}  // namespace korvane::core::lib::measurement::vex
