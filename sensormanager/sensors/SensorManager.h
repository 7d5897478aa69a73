#pragma once

#include "VEX_Comm/WirelessState.h"
#include "sensors/ISensor.h"

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

enum WirelessConnectionState : int32_t {
    kWirelessNotFound = 0,
    kWirelessDisconnected = 1,
    kWirelessConnecting = 2,
    kWirelessConnected = 3,
    kWirelessDisconnecting = 4,
    kWirelessConnectionAborted = 5,
    kWirelessConnectFailed = 6,
};

enum WirelessAbortReason : int32_t {
    kAbortNone = 0,
    kAbortReadOnly = 1,
    kAbortScanStillActive = 2,
    kAbortOther = 3,
};

// The wired side of the sensor manager.
class ISensorManagerNeedWired {
public:
    virtual ~ISensorManagerNeedWired() = default;
    // Appends the wired sensors (ports 2 to 5 of the port layer).
    virtual void GetWiredSensors(std::vector<std::string>& ids) = 0;
    virtual bool IsWiredSensor(const std::string& id) = 0;
    virtual std::unique_ptr<ISensor> CreateSensor(const std::string& id) = 0;
};

// The wireless side: all centrals, or one.
class ISensorManagerNeedWireless {
public:
    virtual ~ISensorManagerNeedWireless() = default;
    virtual bool StartScan() = 0;
    // Whether a scan is active; seconds since the last scan started (-1 without a central).
    virtual bool GetScanState(int& seconds) = 0;
    virtual bool GetKnownSensors(std::vector<std::string>& ids) = 0;
    virtual bool ConnectSensor(const std::string& id) = 0;
    virtual bool DisconnectSensor(const std::string& id) = 0;
    virtual bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) = 0;
    virtual std::unique_ptr<ISensor> CreateSensor(const std::string& id) = 0;
    virtual void GetAdapters(std::vector<std::string>& ids) = 0;
    // The adapter's identity; false for one adapter's view.
    virtual bool GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) = 0;
    virtual std::shared_ptr<ISensorManagerNeedWireless> ForAdapter(const std::string& adapterId) = 0;
};

class ISensorManager {
public:
    virtual ~ISensorManager() = default;
    virtual bool GetSensorIds(std::vector<std::string>& ids) = 0;
    virtual std::shared_ptr<ISensor> GetSensor(const std::string& id) = 0;
    virtual std::shared_ptr<ISensorStatic> GetSensorStatic(const std::string& id) = 0;
    virtual bool StartScan() = 0;
    virtual bool GetScanStatus(std::string& scanId, int& secondsSinceStart) = 0;
    virtual bool GetWirelessSensorIds(std::vector<std::string>& ids) = 0;
    virtual bool HasSensor(const std::string& id) = 0;
    virtual bool IsConnectionDesired(const std::string& id) = 0;
    virtual WirelessConnectionState GetConnectionState(const std::string& id) = 0;
    virtual WirelessAbortReason GetAbortReason(const std::string& id) = 0;
    virtual bool ConnectSensor(const std::string& id) = 0;
    virtual bool DisconnectSensor(const std::string& id) = 0;
    virtual void GetAdapterIds(std::vector<std::string>& ids) = 0;
    virtual std::shared_ptr<ISensorManager> GetAdapter(const std::string& adapterId) = 0;
};

// Merges the wired sensors, the wireless sensors and the analog board into one list, and
// keeps each sensor object while its sensor stays on the same connection.
//
// Threads: HTTP handler threads, any number at once. The wired and wireless sides are shared;
// the cached sensors are shared with the handlers that got them. Locks: lock (recursive: the
// connect list and the scan) is taken before cacheLock (read-write: the cache).
class CSensorManager : public ISensorManager {
public:
    CSensorManager(std::shared_ptr<ISensorManagerNeedWired> wired, std::shared_ptr<ISensorManagerNeedWireless> wireless,
                   bool primary);

    bool GetSensorIds(std::vector<std::string>& ids) override;
    std::shared_ptr<ISensor> GetSensor(const std::string& id) override;
    std::shared_ptr<ISensorStatic> GetSensorStatic(const std::string& id) override;
    bool StartScan() override;
    bool GetScanStatus(std::string& scanId, int& secondsSinceStart) override;
    bool GetWirelessSensorIds(std::vector<std::string>& ids) override;
    bool HasSensor(const std::string& id) override;
    bool IsConnectionDesired(const std::string& id) override;
    WirelessConnectionState GetConnectionState(const std::string& id) override;
    WirelessAbortReason GetAbortReason(const std::string& id) override;
    bool ConnectSensor(const std::string& id) override;
    bool DisconnectSensor(const std::string& id) override;
    void GetAdapterIds(std::vector<std::string>& ids) override;
    std::shared_ptr<ISensorManager> GetAdapter(const std::string& adapterId) override;

private:
    std::shared_ptr<ISensorStatic> staticFromEntry(const std::string& id, const VEX_WIRELESS_SENSOR_ENTRY& entry) const;

    std::shared_ptr<ISensorManagerNeedWired> wiredNeeds;
    std::shared_ptr<ISensorManagerNeedWireless> wirelessNeeds;
    const bool primary;
    std::string scanId;
    // True while the sensor is listed on its connection (a wireless one connected, the board present).
    bool stillServed(const std::string& id, ISensor& sensor);
    // The sensor object kept for the id while it is still served; null otherwise.
    std::shared_ptr<ISensor> cachedSensor(const std::string& id);

    struct CachedSensor {
        std::shared_ptr<ISensor> sensor;
        int connection = 0;  // when it was made
    };
    std::map<std::string, CachedSensor> cache;
    std::shared_mutex cacheLock;  // the cache; taken after `lock` where both are held
    std::recursive_mutex lock;
    std::map<std::string, std::shared_ptr<ISensorStatic>> connectList;
};

WirelessConnectionState ConnectionStateOf(const VEX_WIRELESS_SENSOR_ENTRY& entry);

void SetWiredNeeds(std::shared_ptr<ISensorManagerNeedWired> needs);
void SetWirelessNeeds(std::shared_ptr<ISensorManagerNeedWireless> needs);
// The process-wide manager, made on the first call from the needs set before.
ISensorManager& GetSensorManagerInstance();
