#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

#include <algorithm>

void VEX_WIRELESS_STATE::setIdentity(const SensorIdentity& identity) {
    Poco::ScopedWriteRWLock lock(listLock);
    ident = identity;
}

void VEX_WIRELESS_STATE::setPlace(int p, int s, int u) {
    port = p;
    slot = s;
    subSlot = u;
}

std::string VEX_WIRELESS_STATE::identifier() const {
    Poco::ScopedReadRWLock lock(listLock);
    return ident.identifier;
}

VEX_SENSOR_IDENTITY VEX_WIRELESS_STATE::identity() const {
    Poco::ScopedReadRWLock lock(listLock);
    VEX_SENSOR_IDENTITY out;
    out.texts[0] = ident.identifier;
    out.texts[1] = ident.serial;
    out.texts[2] = ident.model;
    out.texts[3] = ident.swVersion;
    out.texts[4] = ident.fifth;
    out.texts[5] = ident.model;
    out.typeWord = ident.deviceCode;
    return out;
}

bool VEX_WIRELESS_STATE::exchange(const std::string& request, std::string& reply) {
    reply.clear();
    return Send(request, reply, port, false);
}

bool VEX_WIRELESS_STATE::present() {
    std::string reply;
    SensorIdentity read;
    if (!exchange(RequestIdentity(slot, subSlot), reply)) return false;
    if (!ParseIdentityReply(slot, subSlot, reply, read) || read.disconnected || read.pendingClass >= 0) return false;
    return read.identifier == identifier();
}

void VEX_WIRELESS_STATE::waitForDisconnect(Poco::Event* stopEvent) {
    while (!stopEvent->tryWait(1000))
        if (!present()) return;
}

bool VEX_WIRELESS_STATE::scanListReadDue(std::chrono::steady_clock::time_point now) {
    if (!scanRunning || now - lastScanRead < std::chrono::seconds(4)) return false;
    lastScanRead = now;
    return true;
}

void VEX_WIRELESS_STATE::placeInScanList(const std::string& id) {
    auto& p = progress[id];
    if (p.listOrder == 0 || p.awaited) p.listOrder = ++listCount;
}

std::vector<std::string> VEX_WIRELESS_STATE::scanListOrder() const {
    std::vector<std::pair<uint64_t, std::string>> ordered;
    for (const auto& [id, sensor] : sensors) {
        const auto p = progress.find(id);
        if (p == progress.end()) {
            ordered.emplace_back(0, id);
        } else if (!p->second.awaited) {
            ordered.emplace_back(p->second.listOrder, id);
        }
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> ids;
    for (auto& [order, id] : ordered) ids.push_back(std::move(id));
    return ids;
}

void VEX_WIRELESS_STATE::readScanList() {
    std::vector<std::pair<std::string, VEX_WIRELESS_SENSOR_ENTRY>> found;  // in the adapter's order
    for (int index = 0; index < 16; ++index) {
        std::string reply;
        ScanListEntry entry;
        bool end = false;
        if (!exchange(RequestScanEntry(slot, 0, index), reply)) break;
        if (!ParseScanEntryReply(slot, index, reply, entry, end) || end) break;
        VEX_WIRELESS_SENSOR_ENTRY sensor;
        sensor.id = MakeSensorIdentifier(entry.deviceCode, entry.serial);
        sensor.model = entry.model;
        sensor.serial = entry.serial;
        sensor.virtualIndex = entry.virtualIndex;
        sensor.deviceCode = entry.deviceCode;
        found.emplace_back(sensor.id, sensor);
    }
    Poco::ScopedWriteRWLock lock(listLock);
    for (auto& [id, sensor] : found) {
        const auto old = sensors.find(id);
        auto& p = progress[id];
        if (old == sensors.end() || old->second.virtualIndex != sensor.virtualIndex || !p.listed)
            lastListChange = WirelessNow();
        if (old != sensors.end()) {
            sensor.requested = old->second.requested;
            sensor.connected = old->second.connected;
            sensor.aborted = old->second.aborted;
            sensor.abortReason = old->second.abortReason;
        }
        placeInScanList(id);
        sensors[id] = sensor;
        p.listed = true;
        p.awaited = false;
    }
}

bool VEX_WIRELESS_STATE::pollCentralStatus() {
    std::string reply;
    CentralStatus status;
    if (!exchange(RequestMeasurement(slot, 0), reply) || !ParseCentralStatusReply(slot, 0, reply, status)) {
        DebugOut("Wireless %i status invalid response %s\n", slot + 1, reply.c_str());
        return false;
    }
    const uint16_t word = status.statusWord;
    const uint16_t rising = static_cast<uint16_t>(word & ~statusWord);
    std::string noted[4];
    int notedIndex[4] = {0, 0, 0, 0};
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& [id, sensor] : sensors) {
            auto& p = progress[id];
            const int sub = p.subSlot;
            if (!sensor.connected || sub < 1 || sub > 3) {
                p.readOnlyCount = 0;
                continue;
            }
            noted[sub] = id;
            notedIndex[sub] = sensor.virtualIndex;
            if (word & CentralStatusBits(sub).readOnly) {
                if (p.readOnlyCount++ == 0) p.readOnlySince = WirelessNow();
            } else {
                p.readOnlyCount = 0;
            }
        }
    }
    for (int sub = 1; sub <= 3; ++sub) {
        const auto masks = CentralStatusBits(sub);
        const bool key = rising & masks.keyPress, longKey = rising & masks.longKeyPress;
        if (!key && !longKey) continue;
        const std::string& id = noted[sub];
        if (id.empty()) {
            DebugOut("Wireless %i reported %s on subSlot %i without a connected sensor, ignored\n", slot + 1,
                     longKey ? "long key press" : "key press", sub + 1);
            continue;
        }
        if (key) DebugOut("Wireless %i reported key press on subSlot %i sensor %s\n", slot + 1, sub + 1, id.c_str());
        if (longKey) {
            DebugOut("Wireless %i reported long key press (start AR) on subSlot %i sensor %s\n", slot + 1, sub + 1,
                     id.c_str());
            if (const auto state = VEX_FindSensor(id)) {
                state->requestAutoRead();
                DebugOut("Wireless %i AR request signaled to %s vidx %i\n", slot + 1, id.c_str(), notedIndex[sub]);
            }
        }
        if (notedIndex[sub] >= 1) exchange(RequestKeyAcknowledge(slot, notedIndex[sub]), reply);
    }
    if (rising & 0x1000) DebugOut("Wireless %i reported lost sensor 0x%.4x", slot + 1, word);
    if (rising & 0x2000) DebugOut("Wireless %i reported new sensor 0x%.4x", slot + 1, word);
    statusWord = word;
    return true;
}

bool VEX_WIRELESS_STATE::restartCentral() {
    if (!restartWanted || WirelessNow() - restartRequested < std::chrono::seconds(5)) return false;
    restartWanted = false;  // a restart that fails is not tried again
    {
        Poco::ScopedReadRWLock lock(listLock);
        for (const auto& [id, sensor] : sensors)
            if (sensor.connected) {
                DebugOut("Wireless %i central not restarted: a sensor is connected through it\n", slot + 1);
                return false;
            }
    }
    std::string reply;
    if (!exchange("A.2001\r\n", reply) || !IsCentralRestartAllowed(reply)) {
        DebugOut("Wireless %i central not restarted: adapter firmware does not allow A.9250 (minimum %i.%i.%i, reply %s)\n",
                 slot + 1, 0, 63, 5, reply.c_str());
        return false;
    }
    const std::string request = RequestRestart(slot, 0);
    if (!exchange(request, reply) || !IsAckReply(reply)) {
        DebugOut("Wireless %i central restart refused by the adapter %s\n", slot + 1, reply.c_str());
        return false;
    }
    DebugOut("Wireless %i central restarted (%s), lifecycle ends without adapter reset\n", slot + 1,
             request.substr(0, request.find('\r')).c_str());
    restarted = true;
    return true;
}

void VEX_WIRELESS_STATE::startRetryScan() {
    std::string reply;
    if (!exchange(RequestStartScan(slot, 0), reply) || !IsAckReply(reply)) {
        DebugOut("Wireless %i start scan failed %s\n", slot + 1, reply.c_str());
        retryScanWanted = true;  // tried again in the next round
        return;
    }
    scanRunning = true;
    retryScanActive = true;
    retryScanStart = WirelessNow();
    lastListChange = retryScanStart;
    lastScanRead = retryScanStart;
    transmitted.clear();  // the selection is transmitted anew once the retry scan has ended
    selection.clear();
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& [id, p] : progress) p.listed = false;
    }
    DebugOut("Wireless %i retry scan started after a connect timeout\n", slot + 1);
}

void VEX_WIRELESS_STATE::endRetryScan() {
    if (!scanRunning || !retryScanActive) return;
    const auto running = WirelessNow() - retryScanStart;
    if (running < std::chrono::seconds(10)) return;
    if (!allRetriedSensorsListed() && running < std::chrono::seconds(20)) return;
    if (!sendStopScan()) return;  // tried again in the next round
    scanRunning = false;
    retryScanActive = false;
    DebugOut("Wireless %i retry scan stopped (%s), selection will be repeated\n", slot + 1,
             allRetriedSensorsListed() ? "all sensors listed again" : "time limit");
}

void VEX_WIRELESS_STATE::startScan() {
    std::string reply;
    const auto now = WirelessNow();
    // All sensors are released before a scan, at most every 10 s.
    if (!released || now - lastRelease >= std::chrono::seconds(10)) {
        if (!transmitConnectRequest({})) return;  // next round
        released = true;
        lastRelease = now;
        transmitted.clear();
    }
    if (!exchange(RequestStartScan(slot, 0), reply) || !IsAckReply(reply)) {
        DebugOut("Wireless %i start scan failed %s\n", slot + 1, reply.c_str());
        return;
    }
    DebugOut("Wireless %i scan started\n", slot + 1);
    scanRequested = false;
    scanRunning = true;
    transmitted.clear();
    selection.clear();
    Poco::ScopedWriteRWLock lock(listLock);
    scanStarted = WirelessNow();
    lastListChange = scanStarted;
    lastScanRead = scanStarted;
    scanEverStarted = true;
}

void VEX_WIRELESS_STATE::lifecycle(Poco::Event* stopEvent) {
    DebugOut("Wireless %i lifecycle started\n", slot + 1);
    transmitConnectRequest({});  // release every sub-slot
    isScanNeverEndsTest();       // its warning is logged when a central starts
    startSubSlotMonitors();
    int missing = 0;
    while (!stopEvent->tryWait(500)) {
        if (!present()) {
            if (++missing > 2) break;
            continue;
        }
        missing = 0;
        if (restartCentral()) break;
        if (hasConnectRequestInProgress()) {
            if (!pollCentralStatus()) break;
            detectSubSlotSensors();
        } else {
            // A wanted central restart holds back scans and selections until it is done.
            if (!restartWanted) {
                if (scanRequested) startScan();
                // A stop request waits until the scan list was unchanged for 6 s and no awaited sensor is pending.
                if (stopScanRequested && !scanRunning) {
                    stopScanRequested = false;
                } else if (stopScanRequested && WirelessNow() - lastListChange >= kStableList &&
                           !hasPendingAwaitedSensor() && sendStopScan()) {
                    stopScanRequested = false;
                    scanRunning = false;
                    retryScanActive = false;  // a stopped retry scan is over as well
                }
                endRetryScan();
                if (scanListReadDue(WirelessNow())) readScanList();
                processConnectRequests(selection);
            }
            pollCentralStatus();
        }
        updateConnectionStates();
        checkTimeouts();
        if (retryScanWanted && !hasConnectRequestInProgress() && !restartWanted) {
            retryScanWanted = false;
            startRetryScan();
        }
    }
    stopSubSlotMonitors();
    DebugOut("Wireless %i lifecycle ended\n", slot + 1);
}

bool VEX_WIRELESS_STATE::getSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry) const {
    Poco::ScopedReadRWLock lock(listLock);
    const auto it = sensors.find(sensorId);
    if (it == sensors.end()) return false;
    entry = it->second;
    return true;
}

unsigned VEX_WIRELESS_STATE::assignedSensorCount() const {
    Poco::ScopedReadRWLock lock(listLock);
    unsigned count = 0;
    for (const auto& [id, sensor] : sensors)
        if (sensor.requested) ++count;
    return count;
}

unsigned VEX_WIRELESS_STATE::knownSensorCount() const {
    Poco::ScopedReadRWLock lock(listLock);
    return static_cast<unsigned>(sensors.size());
}

bool VEX_WIRELESS_STATE::requestStartScan() {
    {
        // A new scan drops every sensor of this central with its requests and aborts; the scan
        // lists them again.
        Poco::ScopedWriteRWLock lock(listLock);
        sensors.clear();
        progress.clear();
    }
    retryScanWanted = false;
    retryScanActive = false;
    stopScanRequested = false;  // a start request cancels a waiting stop request
    scanRequested = true;
    return true;
}

void VEX_WIRELESS_STATE::requestStopScan() {
    scanRequested = false;  // a stop request cancels a waiting start request
    stopScanRequested = true;
}

bool VEX_WIRELESS_STATE::requestConnection(const std::string& sensorId, bool connect) {
    Poco::ScopedWriteRWLock lock(listLock);
    const auto it = sensors.find(sensorId);
    const char* id = sensorId.c_str();
    if (it == sensors.end()) {
        DebugOut("Wireless %i connect request to %s rejected (not known)\n", slot + 1, id);
        return false;
    }
    auto& sensor = it->second;
    if (connect == sensor.requested) {
        DebugOut("Wireless %i connect request to %s (already connected)\n", slot + 1, id);
        return true;
    }
    if (connect && sensor.aborted) {
        DebugOut("Wireless %i connect request to %s rejected (last connection was aborted, new scan required)\n",
                 slot + 1, id);
        return false;
    }
    if (connect) {
        // At most three desired sensors per central, one per sensor sub-slot.
        unsigned others = 0;
        for (const auto& [otherId, other] : sensors)
            if (otherId != sensorId && other.requested && ++others > 2) {
                DebugOut("Wireless %i connect request to %s rejected (max number reached)\n", slot + 1, id);
                return false;
            }
    }
    sensor.requested = connect;
    const auto p = progress.find(sensorId);
    if (p == progress.end() || !p->second.awaited) scanRequested = false;  // a listed sensor's request ends a waiting start request
    if (sensor.aborted)
        DebugOut("Wireless %i disconnect request to %s (last connection was aborted)\n", slot + 1, id);
    else
        DebugOut("Wireless %i connect request to %s received\n", slot + 1, id);
    return true;
}

bool VEX_WIRELESS_STATE::awaitSensor(const std::string& sensorId, const VEX_WIRELESS_SENSOR_ENTRY& entry) {
    if (assignedSensorCount() >= 3) {
        DebugOut("Wireless %i connect request to %s rejected (max number reached)\n", slot + 1, sensorId.c_str());
        return false;
    }
    Poco::ScopedWriteRWLock lock(listLock);
    if (sensors.count(sensorId)) return false;
    auto waiting = entry;
    waiting.requested = true;
    waiting.connected = false;
    sensors[sensorId] = waiting;
    auto& p = progress[sensorId];
    p.awaited = true;
    p.awaitedSince = WirelessNow();
    return true;
}

void VEX_WIRELESS_STATE::collectKnownSensors(std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& out, bool clear) const {
    if (clear) out.clear();
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, sensor] : sensors) out.emplace(id, sensor);
}

bool VEX_WIRELESS_STATE::getScanStatus(int& seconds) const {
    Poco::ScopedReadRWLock lock(listLock);
    seconds = scanEverStarted ? static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                     WirelessNow() - scanStarted)
                                                     .count())
                              : -1;
    return scanRunning || scanRequested;
}

void VEX_WIRELESS_STATE::setSensorList(const std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& list) {
    Poco::ScopedWriteRWLock lock(listLock);
    sensors = list;
    for (const auto& [id, sensor] : sensors) placeInScanList(id);
}
