#pragma once

#include "sensors/SensorReadPool.h"
#include "sensors/VexSensors.h"

#include "utils/RunnableTask.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace korvane::core::lib::measurement::vex {

// The backend's list of connected sensors, kept in step with the sensor manager once a second
// by an updater on the Poco default thread pool, which reads a listed sensor's live data again
// in between once its next reading is due (looked at every eighth of a second). Each sensor's read runs on a thread of its own (the read
// pool), so a sensor whose answer is slow or never comes holds up no other sensor's readings.
// No HTTP call is made with the list locked.
//
// Threads. The updater task runs on the Poco default pool between Start and StopUpdatingSensorlist
// (the destructor stops it and waits, and waits for the reads under way); the reads run on the
// read pool; gRPC handlers and calibration tasks read the list from any thread. Every callback is
// called on the updater's thread. Ownership: the API client is shared with every sensor; the
// sensors are shared with whoever got them; the updater task and the read pool are owned. Locks,
// outermost first: listLock (the map, shared for reads; taken before wakeMutex on stop);
// wakeMutex (the updater's wake-up); callbackMutex (the callbacks, held while one runs; never
// taken under listLock).
class VexSensorManager {
public:
    using SensorUpdated = std::function<void(const SensorPtr&)>;
    using CycleDone = std::function<void()>;
    using LiveDataChanged = std::function<void()>;

    explicit VexSensorManager(ApiClientPtr client);
    ~VexSensorManager();
    VexSensorManager(const VexSensorManager&) = delete;
    VexSensorManager& operator=(const VexSensorManager&) = delete;

    void StartUpdatingSensorlist();
    // Returns once the updater has ended.
    void StopUpdatingSensorlist();
    // One cycle, its reads waited for to their end; the status of the list read.
    VexApiStatus UpdateSensorList();

    SensorPtr GetSensor(const std::string& id) const;
    std::vector<SensorPtr> GetSensors() const;
    std::vector<std::string> GetSensorIdList() const;
    ApiClientPtr GetApiClient() const;
    void add_sensor(const std::string& id, SensorPtr sensor);
    void remove_sensor(const std::string& id);
    void clear_all_sensors();
    void ClearSensorList() { clear_all_sensors(); }
    void SetSensorUpdatedCallback(SensorUpdated callback);
    // Called by the updater after each cycle.
    void SetCycleDoneCallback(CycleDone callback);
    // Called by the updater after a live-data refresh between cycles that brought a new reading
    // or a change of availability, so that it is passed on at once.
    void SetLiveDataChangedCallback(LiveDataChanged callback);

    VexApiStatus GetCalculationDefaultValues(vexpb::CalculationDefaultValues& values);
    VexApiStatus GetCalculationDefaultValues(dto::CalculationDefaultValuesDto& values);
    VexApiStatus SetCalculationDefaultValues(const vexpb::CalculationDefaultValues& values);
    VexApiStatus SetCalculationDefaultValues(const dto::CalculationDefaultValuesDto& values);
    VexApiStatus GetCurrentAirPressure(vexpb::AirPressure& pressure);
    VexApiStatus GetCurrentAirPressure(dto::AirPressureDto& pressure);
    bool DoWirelessScan(tessaro::vex::wireless::ScanWirelessSensorsResponse& reply);
    bool GetWirelessSensors(tessaro::vex::wireless::AvailableWirelessSensorsResponse& reply);
    bool ConnectWirelessSensors(const tessaro::vex::wireless::WirelessSensorsConnectionRequest& request,
                                tessaro::vex::wireless::WirelessSensorConnectionResponse& reply);
    bool DisconnectWirelessSensor(const tessaro::vex::wireless::WirelessSensorDisconnectRequest& request,
                                  tessaro::vex::wireless::WirelessSensorConnectionResponse& reply);
    bool SetSensorAutoReadState(const std::string& id, bool active, std::optional<bool> resetRequest);

private:
    using Clock = std::chrono::steady_clock;
    void updaterLoop();
    void runCycle(Clock::time_point until);
    void runLiveRefresh(Clock::time_point until);
    // dueOnly: the listed sensors read only once their next reading is due.
    VexApiStatus updateSensorList(Clock::time_point until, bool dueOnly);
    void removeUnlisted(const std::vector<std::string>& listed);
    // dueOnly: the listed sensors whose next reading is due; otherwise all of them.
    std::vector<SensorReadPool::Result> readSensors(const std::vector<std::string>& newIds, Clock::time_point until,
                                                    bool dueOnly);
    // When the sensor's next reading is due, after a read of it.
    void scheduleNextRead(const SensorReadPool::Result& result);
    // Lists the new sensors read and schedules the known ones' next reads; true when a result
    // changed what the sensors show.
    bool takeResults(const std::vector<SensorReadPool::Result>& results);
    SensorReadPool::Read refreshRead(const SensorPtr& sensor) const;
    SensorReadPool::Read probeRead(const std::string& id) const;
    SensorPtr makeWrapper(const SensorPtr& probe) const;

    mutable std::shared_mutex listLock;
    std::map<std::string, SensorPtr> sensors;
    const ApiClientPtr client;
    std::mutex callbackMutex;
    SensorUpdated sensorUpdated;
    CycleDone cycleDone;
    LiveDataChanged liveDataChanged;
    std::atomic<bool> running{false};
    // True from a start until the updater loop has returned.
    std::atomic<bool> loopActive{false};
    std::mutex wakeMutex;
    std::condition_variable wake;
    int failedListReads = 0;
    int failedCycles = 0;
    std::vector<std::string> lastListed;  // the last list read; the updater's alone
    struct ReadingDue {
        int64_t lastReadingAtMs = 0;  // the read time of its last new reading (this host's clock)
        int64_t nextAtMs = 0;  // when to read it again (this host's clock); 0: at the next refresh
    };
    std::map<std::string, ReadingDue> readingDue;  // by sensor id; the updater's alone
    std::shared_ptr<korvane::utils::RunnableTask> updaterTask;
    // Last: its reads use the members above until it has waited for them.
    SensorReadPool readPool;
};

}  // namespace korvane::core::lib::measurement::vex
