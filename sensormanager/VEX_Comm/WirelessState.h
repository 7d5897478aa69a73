#pragma once

#include "AdapterReplies.h"
#include "VEX_Comm/SensorState.h"

#include <Poco/Event.h>
#include <Poco/RWLock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct VEX_WIRELESS_SENSOR_ENTRY {
    std::string id;
    std::string model;
    int typeCode = 0;
    int signal = 0;
    int64_t lastSeen = 0;
    bool requested = false;
    bool connected = false;
    bool aborted = false;
    int virtualIndex = 0;
    uint16_t deviceCode = 0;
    std::string serial;
    int abortReason = 0;  // WirelessAbortReason, kept while aborted
};

// Seconds a selected sensor may take to answer on its sub-slot, and to become initialised once
// seen there, when one transmission started the requests of `sensors` sensors (0: none yet).
constexpr int wirelessConnectTimeoutSeconds(int sensors) { return sensors > 0 ? 20 * sensors + 5 : 25; }
constexpr int wirelessInitialisationGraceSeconds(int sensors) { return sensors > 0 ? 20 * sensors + 25 : 45; }

// A wireless central in one slot: its identity, its scan list and its requests.
class VEX_WIRELESS_STATE {
public:
    virtual ~VEX_WIRELESS_STATE() = default;

    void setIdentity(const SensorIdentity& identity);
    void setPlace(int port, int slot, int subSlot);
    int portIndex() const { return port; }
    int slotIndex() const { return slot; }
    std::string identifier() const;
    VEX_SENSOR_IDENTITY identity() const;

    // Returns when the slot no longer reports this central or the stop event is set.
    void waitForDisconnect(Poco::Event* stopEvent);
    void lifecycle(Poco::Event* stopEvent);

    virtual bool getSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry) const;
    virtual unsigned assignedSensorCount() const;
    virtual unsigned knownSensorCount() const;
    virtual bool requestStartScan();
    virtual void requestStopScan();
    virtual bool requestConnection(const std::string& sensorId, bool connect);
    virtual bool awaitSensor(const std::string& sensorId, const VEX_WIRELESS_SENSOR_ENTRY& entry);
    virtual void collectKnownSensors(std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& sensors, bool clear) const;
    // Seconds since the last scan started (-1 when none), and whether a scan runs or is asked for.
    virtual bool getScanStatus(int& seconds) const;

    // For tests: a central with a ready sensor list.
    void setSensorList(const std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& list);

protected:
    // A desired sensor on its way to a sub-slot.
    struct ConnectProgress {
        bool inProgress = false;
        std::chrono::steady_clock::time_point requested{};
        // Seconds from the request; both set by the transmission that started it.
        int connectionTimeout = wirelessConnectTimeoutSeconds(0);
        int initialisationGrace = wirelessInitialisationGraceSeconds(0);
        unsigned retries = 0;
        bool listed = true;  // seen by the scan-list reads since the last retry scan started
        int subSlot = -1;    // sensor sub-slot 1 to 3 while connected
        unsigned readOnlyCount = 0;  // consecutive status polls with the sub-slot read-only
        std::chrono::steady_clock::time_point readOnlySince{};
        bool releasePending = false;  // aborted; the next accepted selection releases it at the adapter
        bool awaited = false;  // registered by awaitSensor and not listed by a scan yet
        std::chrono::steady_clock::time_point awaitedSince{};
    };
    // Sends the selection of desired sensors when it changed, follows the sensors that were
    // selected until they answer on a sub-slot, and times out those that never come.
    void followConnections();
    // Keeps the sensor's position in the selection while it stays desired; a released position
    // holds -1 until the next sensor to connect takes it. True when the sensor is selected.
    bool updateSelection(const std::string& id, const VEX_WIRELESS_SENSOR_ENTRY& sensor, const ConnectProgress& p);
    bool transmitSelection(const std::vector<int>& selection, bool& rejectedWhileScanning, bool& notInScanList);
    void abortRejectedSelection(const std::vector<std::string>& pending);
    // Key presses, long key presses (AutoRead requests) and read-only sub-slots.
    bool pollCentralStatus();
    // Restarts the central when a rejected selection asked for it; true when the loop has to end.
    bool restartCentral();
    void startScan();
    void startRetryScan();
    void endRetryScan();
    bool anyConnectInProgress() const;
    // Awaited sensors not listed within 30 s of their registration are aborted.
    void checkAwaitedSensors(std::chrono::steady_clock::time_point now);
    bool hasPendingAwaitedSensor() const;
    // No selection goes out while a retry scan is wanted or runs, before a central restart, or
    // while a connect request is in progress.
    bool selectionHeldBack() const;
    bool allRetriedSensorsListed() const;
    bool sendStopScan();
    void startSubSlotMonitors();
    void stopSubSlotMonitors();

    bool exchange(const std::string& request, std::string& reply);
    bool present();
    void readScanList();
    // True, and counted as a read, when the scan runs and its list was last read at least 4 s ago.
    bool scanListReadDue(std::chrono::steady_clock::time_point now);

    int port = 0, slot = 0, subSlot = 0;
    mutable Poco::RWLock listLock;
    SensorIdentity ident;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> sensors;
    std::atomic<bool> scanRequested{false};
    std::atomic<bool> scanRunning{false};
    std::atomic<bool> stopScanRequested{false};
    std::chrono::steady_clock::time_point scanStarted{};
    std::chrono::steady_clock::time_point lastScanRead{};  // set when a scan starts and by every read pass
    bool scanEverStarted = false;
    std::map<std::string, ConnectProgress> progress;
    std::vector<int> selection;    // the A.9010 target positions; emptied when a scan starts
    std::vector<int> transmitted;  // the last accepted selection, or the last one answered "?-56"
    std::chrono::steady_clock::time_point lastTransmission{};
    std::chrono::steady_clock::time_point lastListChange{};  // a sensor new, listed again or at a new index
    bool stableWaitLogged = false;
    bool released = false;  // all sensors were released before a scan at lastRelease
    std::chrono::steady_clock::time_point lastRelease{};
    uint16_t statusWord = 0;  // status bits of the last status poll
    std::atomic<bool> retryScanWanted{false};
    std::atomic<bool> retryScanActive{false};
    std::chrono::steady_clock::time_point retryScanStart{};
    bool rejectionPending = false;  // selections rejected with I.9013 since firstRejection
    std::chrono::steady_clock::time_point firstRejection{};
    bool restartWanted = false;
    std::chrono::steady_clock::time_point restartRequested{};
    bool restarted = false;
    Poco::Event subSlotStop{false};
    std::vector<std::future<void>> subSlotMonitors;
};

// A scan list unchanged this long lets a stop request or a selection end the scan.
constexpr auto kStableList = std::chrono::seconds(6);


