#pragma once

#include "AdapterReplies.h"
#include "WirelessReplies.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/WirelessClock.h"

#include <Poco/Event.h>
#include <Poco/RWLock.h>

#include <atomic>
#include <chrono>
#include <future>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct VEX_WIRELESS_SENSOR_ENTRY {
    std::string id;
    std::string model;
    int typeCode = 0;
    int signal = -99;  // the central reports no signal level
    int64_t timeStamp = 0;  // WirelessTimeStamp() when desired last changed or the sensor became awaited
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

// One sensor of a central's scan list and how far its connection got. Its identifier and its
// virtual index in the adapter's scan list are those of its sensor entry.
struct VEX_WIRELESS_SCAN_ENTRY {
    bool bConnectRequestInProgress = false;  // part of a transmitted selection, not connected yet
    std::chrono::steady_clock::time_point requested{};  // when that selection was transmitted
    // Seconds from the request; both set by the transmission that started it.
    int connectionTimeout = wirelessConnectTimeoutSeconds(0);
    int initialisationGrace = wirelessInitialisationGraceSeconds(0);
    bool detected = false;  // seen on sub-slot `subSlot` while its request was in progress
    std::chrono::steady_clock::time_point detectedAt{};
    int subSlot = -1;             // sensor sub-slot 1 to 3 while connected
    bool releasePending = false;  // aborted; the next accepted selection releases it at the adapter
    unsigned retries = 0;
    bool listed = true;          // seen by the scan-list reads since the last retry scan started
    unsigned readOnlyCount = 0;  // consecutive status polls with the sub-slot read-only
    std::chrono::steady_clock::time_point readOnlySince{};
    VEX_WIRELESS_SENSOR_ENTRY sensor;
};

// One registered central as a candidate for a connect request.
struct WirelessCentralCandidate {
    uint32_t slot = 0;
    uint32_t port = 0;
    bool handling = false;  // knows the sensor and has it connected, or desired and not aborted
    bool listed = false;    // knows the sensor and it is not aborted
    bool found = false;     // knows the sensor
    uint32_t assigned = 0;  // desired sensors (desiredSensorCount)
    uint32_t known = 0;     // scan-list entries
    uint32_t limit = 3;
    bool portUsed = false;  // a central on this port has a desired sensor

    bool canConnect() const { return listed && assigned < limit; }
};

// True when candidate a ranks below candidate b; logs the deciding rule.
bool isWorseCandidate(const WirelessCentralCandidate& a, const WirelessCentralCandidate& b);

// The test switch VEX_TEST_SCAN_NEVER_ENDS: every selection naming a sensor is taken as
// rejected while the scan runs, without reaching the adapter.
bool isScanNeverEndsTest();

// What the life cycle of a central is asked to do with its scan, in the order asked.
// none stands for an empty queue.
enum class WirelessScanRequest { none = 0, startScan = 1, stopScan = 2, retryScan = 3 };

// The scan requests waiting for a central's life cycle: each code at most once, never 0.
//
// Threads: HTTP handlers push; the central's life cycle takes. Locks: mutex guards the codes.
class WirelessRequestQueue {
public:
    using Code = WirelessScanRequest;
    Code front() const;
    Code back() const;
    void popFrontIf(Code code);
    void push(Code code);
    void removeAll(Code code);
    // Removes every `removed`, then queues `queued`, in one step.
    void replace(Code removed, Code queued);

private:
    void pushLocked(Code code);
    mutable std::mutex mutex;
    std::deque<Code> codes;
};

// A wireless central in one slot: its identity, its scan list and its requests.
//
// Threads. The central's life cycle on its slot monitor scans, selects and starts the sub-slot
// monitors; HTTP handlers read the list and queue requests from any thread. Ownership: held by
// its port's central table; it owns the sub-slot monitors' futures and stop events. Locks:
// requestLock (written while a selection is decided and sent) is taken before listLock (the
// scan list, the awaited sensors and the selection state); the flags are atomic.
// A sensor sub-slot of a central and its slot monitor.
struct VEX_WIRELESS_SUBSLOT {
    Poco::Event stop{false};
    std::future<void> task;
    bool running = false;
    bool knownFree = false;  // reported empty since its monitor last stopped
};

class VEX_WIRELESS_STATE {
public:
    virtual ~VEX_WIRELESS_STATE();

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
    // Desired sensors, listed or awaited, aborted ones included: they hold their place until a new scan.
    virtual unsigned desiredSensorCount() const;
    virtual unsigned knownSensorCount() const;
    virtual bool requestStartScan();
    virtual bool requestStopScan();
    virtual bool requestConnection(const std::string& sensorId, bool connect);
    virtual bool awaitSensor(const std::string& sensorId, const VEX_WIRELESS_SENSOR_ENTRY& entry);
    virtual void collectKnownSensors(std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& sensors, bool clear) const;
    // Seconds since the last scan started (-1 when none), and whether a scan runs or is asked for.
    virtual bool getScanStatus(int& seconds) const;

    // For tests: a central with a ready sensor list.
    void setSensorList(const std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& list);

protected:
    // Look-ups under the list lock; none when this central does not know the sensor. The scan
    // list's entry:
    VEX_WIRELESS_SCAN_ENTRY* findScanEntry(const std::string& id);
    const VEX_WIRELESS_SCAN_ENTRY* findScanEntry(const std::string& id) const;
    // The sensor entry from the scan list, else from the awaited sensors:
    VEX_WIRELESS_SENSOR_ENTRY* findKnownSensor(const std::string& id);
    const VEX_WIRELESS_SENSOR_ENTRY* findKnownSensor(const std::string& id) const;
    // Desired sensors of the scan list other than `except`, and desired awaited ones.
    unsigned countDesired(const std::string& except = {}) const;
    // Brings the selection up to date with the scan list; false when no sensor needs the adapter.
    // Keeps a sensor's position while it stays desired; a released position holds -1 until the
    // next sensor to connect takes it.
    bool toConnect(std::vector<int>& targets);
    // Decides, transmits and follows up a selection; true when one was sent and accepted.
    bool processConnectRequests(std::vector<int>& targets);
    // Sends A.9010 for the selection and classifies the reply; true when accepted.
    bool transmitConnectRequest(const std::vector<int>& targets);
    void abortRejectedSelection(const std::vector<int>& targets);
    // Looks for requested sensors on free sub-slots; at most one detection per call.
    void detectSubSlotSensors();
    // Connected, disconnected and aborted, from the wired sensor states.
    void updateConnectionStates();
    // Connection, initialisation and awaited-sensor time-outs.
    void checkTimeouts();
    // The identifier of the sensor that answers on sensor sub-slot n (1 to 3), or empty.
    std::string querySubSlotSensor(int n);
    bool allRequestsDetected() const;
    // Another central of this port is deciding or following a connection request.
    bool otherCentralBusy() const;
    // Named by the selection and neither connected, aborted nor in progress.
    static bool isPending(const VEX_WIRELESS_SCAN_ENTRY& entry, const std::vector<int>& targets);
    // Key presses, long key presses (AutoRead requests) and read-only sub-slots.
    bool pollCentralStatus();
    // A.6400: the central's status, nothing (logged) when it cannot be had.
    std::optional<CentralStatus> queryCentralStatus();
    // Restarts the central when a rejected selection asked for it; true when the loop has to end.
    bool restartCentral();
    bool startScan(Poco::Event* stopEvent);
    bool startRetryScan();
    bool stopScanWhenStable(Poco::Event* stopEvent);
    void handleFrontRequest(Poco::Event* stopEvent);
    void endRetryScan(Poco::Event* stopEvent);
    bool hasConnectRequestInProgress() const;
    bool hasPendingAwaitedSensor() const;
    bool allRetriedSensorsListed() const;
    bool sendStartScan();
    bool sendStopScan();
    void startSubSlotMonitor(int n);
    void stopSubSlotMonitor(int n);
    void stopAllSubSlotMonitors();
    void stopIdleSubSlotMonitors();
    void startNeededSubSlotMonitors();
    bool isSensorDetectedOnSubSlot(int n) const;

    bool exchange(const std::string& request, std::string& reply);
    // A.9006 of the central itself: false, and out of service, when it changed its identity,
    // reports itself disconnected or gave too many invalid replies in a row.
    bool checkCentralConnected();
    void countInvalidReply(const std::string& reply);
    bool tooManyInvalidResponses() const { return invalidRun > kInvalidRepliesInARow; }
    bool isSubSlotUsed(int n);  // false only when the adapter reports sub-slot n empty
    bool allSubSlotsFree();
    bool waitForFreeSubSlots(Poco::Event* stopEvent, std::chrono::seconds limit);
    // One pass over the adapter's scan list from its first entry, under the port's scan mutex.
    void readScanList(Poco::Event* stopEvent);
    // A.9206 for scan-list entry `index`, merged into the scan list; false at the end of the
    // list or on a failure.
    bool readScanEntry(int index);
    // True, and counted as a read, when the scan runs and its list was last read at least 4 s ago.
    bool scanListReadDue(std::chrono::steady_clock::time_point now);

    int port = 0, slot = 0, subSlot = 0;
    std::atomic<bool> bRun{true};  // in service
    static constexpr int kInvalidRepliesInARow = 5;  // more end the service
    int invalidTotal = 0, validTotal = 0, invalidRun = 0;
    std::string lastInvalidReply;
    mutable Poco::RWLock listLock;
    SensorIdentity ident;
    // The sensors the scan lists, in the order first listed; the desired sensors that it does
    // not list yet. Under listLock.
    std::vector<VEX_WIRELESS_SCAN_ENTRY> scanList;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> awaitedSensors;
    WirelessRequestQueue requests;
    std::atomic<bool> scanRunning{false};
    std::chrono::steady_clock::time_point scanStarted{};
    std::chrono::steady_clock::time_point lastScanRead{};  // set when a scan starts and by every read pass
    // The last start-scan request, or the central's arrival: what the scan status counts from.
    std::chrono::steady_clock::time_point scanRequestTime = WirelessNow();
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
    mutable Poco::RWLock requestLock;  // held for writing while a selection is decided and sent
    bool busyLogged = false;         // a busy reply was logged since the last accepted selection
    bool notInScanList = false;      // the last selection was answered "?-56"
    bool selectionRejected = false;  // the last selection was answered I.9013 (scan still runs)
    bool rejectionPending = false;  // selections rejected with I.9013 since firstRejection
    std::chrono::steady_clock::time_point firstRejection{};
    bool restartWanted = false;
    std::chrono::steady_clock::time_point restartRequested{};
    bool restarted = false;
    // Sensor sub-slots 1 to 3.
    VEX_WIRELESS_SUBSLOT subSlotMonitors[3];
};

// A scan list unchanged this long lets a stop request or a selection end the scan.
constexpr auto kStableList = std::chrono::seconds(6);
// An awaited sensor that no scan lists within this time is aborted.
constexpr auto kAwaitedLimit = std::chrono::seconds(30);


