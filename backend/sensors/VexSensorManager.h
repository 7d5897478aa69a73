#pragma once

#include "sensors/VexSensors.h"

#include "utils/RunnableTask.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace korvane::core::lib::measurement::vex {

// The backend's list of connected sensors, kept in step with the sensor manager once a second
// by an updater on the Poco default thread pool, which reads the listed sensors' live data again
// every quarter second in between. No HTTP call is made with the list locked.
//
// Threads. The updater task runs on the Poco default pool between Start and StopUpdatingSensorlist
// (the destructor stops it and waits); gRPC handlers and calibration tasks read the list from
// any thread. Ownership: the API client is shared with every sensor; the sensors are shared with
// whoever got them; the updater task is owned. Locks, outermost first: listLock (the map, shared
// for reads; taken before wakeMutex on stop); wakeMutex (the updater's wake-up); callbackMutex
// (the two callbacks, held while one runs; never taken under listLock).
class VexSensorManager {
public:
    using SensorUpdated = std::function<void(const SensorPtr&)>;
    using CycleDone = std::function<void()>;

    explicit VexSensorManager(ApiClientPtr client);
    ~VexSensorManager();
    VexSensorManager(const VexSensorManager&) = delete;
    VexSensorManager& operator=(const VexSensorManager&) = delete;

    void StartUpdatingSensorlist();
    // Returns once the updater has ended.
    void StopUpdatingSensorlist();
    // One cycle; the status of the list read.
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
    // Called by the updater after each cycle, and after a live-data refresh between cycles that
    // brought a new reading, so that it is passed on at once.
    void SetCycleDoneCallback(CycleDone callback);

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
    void updaterLoop();
    void runCycle();
    void runLiveRefresh();
    void refreshKnownSensors(const std::vector<std::string>& listed);
    void addNewSensors(const std::vector<std::string>& listed);
    SensorPtr makeWrapper(const SensorPtr& probe) const;

    mutable std::shared_mutex listLock;
    std::map<std::string, SensorPtr> sensors;
    const ApiClientPtr client;
    std::mutex callbackMutex;
    SensorUpdated sensorUpdated;
    CycleDone cycleDone;
    std::atomic<bool> running{false};
    // True from a start until the updater loop has returned.
    std::atomic<bool> loopActive{false};
    std::mutex wakeMutex;
    std::condition_variable wake;
    int failedListReads = 0;
    int failedCycles = 0;
    std::shared_ptr<korvane::utils::RunnableTask> updaterTask;
};

}  // namespace korvane::core::lib::measurement::vex
