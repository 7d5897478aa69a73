#include "sensors/VexSensorManager.h"

#include "calculation/ValueCurrency.h"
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
// Once a second a whole cycle (the list, every sensor's live data, the AutoRead feed). The sensor
// manager reads each wired sensor about every 0.5 s. Between the cycles, every eighth of a second,
// the live data of the sensors whose next reading is due are read again, and a new reading goes
// out in the event stream at once, so a user sampling once a second always finds a reading made
// after its last one, whatever its phase.
constexpr auto kLiveRefreshPeriod = std::chrono::milliseconds(125);
constexpr int kLiveRefreshesPerCycle = 8;
// A sensor's next reading is due half a second (the sensor manager's rhythm) after its last new
// one, and a margin for the rhythm's jitter; a read that came just before it is due
// again at the next refresh, one that brings no new reading long after the last, or fails, a
// quarter second later. So each reading is read about once, at most an eighth of a second late.
constexpr int64_t kReadingPeriodMs = 500;
constexpr int64_t kDueMarginMs = 25;
constexpr int64_t kRetryAfterMs = 250;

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
    readPool.wake();
    while (loopActive) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void VexSensorManager::updaterLoop() {
    auto next = Clock::now();
    int step = 0;
    lastListed.clear();
    while (running) {
        next += kLiveRefreshPeriod;
        if (step == 0)
            runCycle(next);
        else
            runLiveRefresh(next);
        step = (step + 1) % kLiveRefreshesPerCycle;
        const auto now = Clock::now();
        if (next < now) next = now + kLiveRefreshPeriod;
        std::unique_lock guard(wakeMutex);
        wake.wait_until(guard, next, [this] { return !running; });
    }
    loopActive = false;
}

// Between two cycles: the live data of the listed sensors read again; what changed (a new reading,
// a failed read) is passed on at once. The list, its failure count and the AutoRead feed are the
// cycles' alone.
void VexSensorManager::runLiveRefresh(Clock::time_point until) {
    bool changed = false;
    try {
        changed = takeResults(readSensors({}, until, true));
    } catch (const std::exception& e) {
        logging::logError() << "VexSensorManager: live data refresh failed with an exception: " << e.what();
    } catch (...) {
        logging::logError() << "VexSensorManager: live data refresh failed with an unknown exception";
    }
    if (!changed) return;
    std::lock_guard guard(callbackMutex);
    if (liveDataChanged) liveDataChanged();
}

// A cycle that throws is logged and counted as failed; the updater goes on.
void VexSensorManager::runCycle(Clock::time_point until) {
    VexApiStatus status = VexApiStatus::kFailed;
    try {
        status = updateSensorList(until, true);
    } catch (const std::exception& e) {
        logging::logError() << "VexSensorManager: sensor list update failed with an exception: " << e.what();
    } catch (...) {
        logging::logError() << "VexSensorManager: sensor list update failed with an unknown exception";
    }
    if (status == VexApiStatus::kSuccess) {
        failedCycles = 0;
    } else if (throttled(++failedCycles)) {
        logWarning() << "Sensor list update failed";
    }
    std::lock_guard guard(callbackMutex);
    if (cycleDone) cycleDone();
}

VexApiStatus VexSensorManager::UpdateSensorList() { return updateSensorList(Clock::time_point::max(), false); }

VexApiStatus VexSensorManager::updateSensorList(Clock::time_point until, bool dueOnly) {
    logTrace() << "VexSensorManager::UpdateSensorList() called.";
    dto::SensorListDto list;
    const VexApiStatus status = client->FetchSensorList(list);
    if (status != VexApiStatus::kSuccess) {
        if (throttled(++failedListReads)) logWarning() << "VexSensorManager: Failed to get connected sensor list";
        // Nothing listed can be read now.
        for (const auto& sensor : GetSensors()) sensor->SetAvailability(kNotAvailable);
        if (failedListReads >= kFailuresBeforeClearing && !GetSensorIdList().empty()) {
            logWarning() << "VexSensorManager: API unreachable after 5 consecutive failures. Clearing all sensors.";
            clear_all_sensors();
        }
        return status;
    }
    failedListReads = 0;
    lastListed = list.sensors;
    removeUnlisted(list.sensors);
    std::vector<std::string> newIds;
    for (const auto& id : list.sensors)
        if (!GetSensor(id) && std::find(newIds.begin(), newIds.end(), id) == newIds.end()) newIds.push_back(id);
    const std::vector<SensorPtr> known = GetSensors();
    takeResults(readSensors(newIds, until, dueOnly));
    // The AutoRead feed: every sensor listed before this cycle whose last read succeeded, read in
    // it or not (the feed takes each reading once).
    for (const SensorPtr& sensor : known) {
        if (GetSensor(sensor->GetId()) != sensor || sensor->GetAvailability() != kAvailable) continue;
        std::lock_guard guard(callbackMutex);
        if (sensorUpdated) sensorUpdated(sensor);
    }
    return VexApiStatus::kSuccess;
}

void VexSensorManager::removeUnlisted(const std::vector<std::string>& listed) {
    for (const auto& id : GetSensorIdList()) {
        if (std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
        logDebug() << "VexSensorManager: Sensor " << id << " disconnected. Removing from list.";
        remove_sensor(id);
    }
}

// The listed sensors' live data and the new sensors' probes, all at once on the read pool.
std::vector<SensorReadPool::Result> VexSensorManager::readSensors(const std::vector<std::string>& newIds,
                                                                  Clock::time_point until, bool dueOnly) {
    std::vector<std::pair<std::string, SensorReadPool::Read>> reads;
    const int64_t now = korvane::calculation::monotonicNowMs();
    for (const SensorPtr& sensor : GetSensors()) {
        const auto due = readingDue.find(sensor->GetId());
        if (dueOnly && due != readingDue.end() && due->second.nextAtMs > now) continue;
        reads.emplace_back(sensor->GetId(), refreshRead(sensor));
    }
    for (const auto& id : newIds) reads.emplace_back(id, probeRead(id));
    return readPool.round(std::move(reads), until, [this, until] { return until != Clock::time_point::max() && !running; });
}

void VexSensorManager::scheduleNextRead(const SensorReadPool::Result& result) {
    ReadingDue& due = readingDue[result.id];
    const auto live = result.succeeded && result.sensor ? result.sensor->GetLiveData() : nullptr;
    if (!live || live->measuredAtMs <= 0 || live->measuredAtMs == due.lastReadingAtMs) {
        // Asked just before the next reading came: at the next refresh; else a quarter second later.
        const int64_t now = korvane::calculation::monotonicNowMs();
        const bool expected = live && due.lastReadingAtMs > 0 && now - due.lastReadingAtMs < 2 * kReadingPeriodMs;
        due.nextAtMs = expected ? 0 : now + kRetryAfterMs;
        return;
    }
    due.lastReadingAtMs = live->measuredAtMs;
    due.nextAtMs = live->measuredAtMs + kReadingPeriodMs + kDueMarginMs;
}

bool VexSensorManager::takeResults(const std::vector<SensorReadPool::Result>& results) {
    bool changed = false;
    for (auto due = readingDue.begin(); due != readingDue.end();)
        due = GetSensor(due->first) ? std::next(due) : readingDue.erase(due);
    for (const auto& result : results) {
        if (result.newSensor) {
            if (!result.succeeded) {
                logWarning() << "VexSensorManager: New sensor " << result.id
                             << " Found. Update Live data error. Can not be added to the list.";
                continue;
            }
            // Listed meanwhile, or no longer listed: nothing to add.
            if (GetSensor(result.id) ||
                std::find(lastListed.begin(), lastListed.end(), result.id) == lastListed.end())
                continue;
            add_sensor(result.id, result.sensor);
            logDebug() << "VexSensorManager: New sensor " << result.id << " Found.";
            changed = true;
            continue;
        }
        // A read of a sensor dropped or replaced meanwhile is no news.
        if (!result.sensor || GetSensor(result.id) != result.sensor) continue;
        scheduleNextRead(result);
        changed = changed || result.changed;
    }
    return changed;
}

// Runs on the read pool: a known sensor's live data read again, and whether that changed anything.
SensorReadPool::Read VexSensorManager::refreshRead(const SensorPtr& sensor) const {
    return [sensor] {
        SensorReadPool::Result result;
        result.sensor = sensor;
        const auto before = sensor->GetLiveData();
        const int availableBefore = sensor->GetAvailability();
        // Available again only through a live-data read that succeeds.
        result.succeeded = sensor->refreshLiveData() == VexApiStatus::kSuccess;
        if (!result.succeeded) {
            result.changed = availableBefore != kNotAvailable;
            return result;
        }
        const auto after = sensor->GetLiveData();
        result.changed = availableBefore != kAvailable || !before || before->measuredAtMs == 0 ||
                         after->measuredAtMs != before->measuredAtMs;
        return result;
    };
}

// Runs on the read pool: a new sensor's probe and, for a known type, its typed wrapper read.
SensorReadPool::Read VexSensorManager::probeRead(const std::string& id) const {
    return [this, id] {
        SensorReadPool::Result result;
        result.newSensor = true;
        auto probe = std::make_shared<VexBaseSensor>(client, id, SensorType::kUnknown);
        if (probe->refreshLiveData() != VexApiStatus::kSuccess) return result;
        SensorPtr wrapper = makeWrapper(probe);
        if (wrapper != probe) wrapper->refreshLiveData();
        result.sensor = wrapper;
        result.succeeded = result.changed = true;
        return result;
    };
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

void VexSensorManager::SetLiveDataChangedCallback(LiveDataChanged callback) {
    std::unique_lock guard(callbackMutex);
    std::swap(liveDataChanged, callback);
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
