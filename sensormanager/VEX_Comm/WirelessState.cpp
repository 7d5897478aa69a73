#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

#include <algorithm>

namespace {

// The scan-list read passes of the centrals of one port, one at a time.
std::mutex& scanMutexOfPort(int port) {
    static std::mutex mutexes[2];
    return mutexes[port <= 0 ? 0 : 1];
}

}  // namespace

WirelessScanRequest WirelessRequestQueue::front() const {
    std::lock_guard<std::mutex> lock(mutex);
    return codes.empty() ? Code::none : codes.front();
}

WirelessScanRequest WirelessRequestQueue::back() const {
    std::lock_guard<std::mutex> lock(mutex);
    return codes.empty() ? Code::none : codes.back();
}

void WirelessRequestQueue::popFrontIf(Code code) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!codes.empty() && codes.front() == code) codes.pop_front();
}

void WirelessRequestQueue::pushLocked(Code code) {
    if (code != Code::none && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

void WirelessRequestQueue::push(Code code) {
    std::lock_guard<std::mutex> lock(mutex);
    pushLocked(code);
}

void WirelessRequestQueue::removeAll(Code code) {
    std::lock_guard<std::mutex> lock(mutex);
    codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
}

void WirelessRequestQueue::replace(Code removed, Code queued) {
    std::lock_guard<std::mutex> lock(mutex);
    codes.erase(std::remove(codes.begin(), codes.end(), removed), codes.end());
    pushLocked(queued);
}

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
    // texts[5], the display name, stays empty: a central has none of its own.
    out.typeWord = ident.deviceCode;
    return out;
}

bool VEX_WIRELESS_STATE::exchange(const std::string& request, std::string& reply) {
    reply.clear();
    return Send(request, reply, port, false);
}

VEX_WIRELESS_STATE::~VEX_WIRELESS_STATE() {
    DebugOut("Wireless %i %s is going to be destructed, bRun is %s\n", slot + 1, ident.identifier.c_str(),
             bRun ? "true!!!" : "false");
    bRun = false;
}

void VEX_WIRELESS_STATE::countInvalidReply(const std::string& reply) {
    if (reply != lastInvalidReply) {
        DebugOut("Wireless %i invalid response %s\n", slot + 1, reply.c_str());
        lastInvalidReply = reply;
    }
    ++invalidTotal;
    ++invalidRun;
    if (tooManyInvalidResponses()) bRun = false;
}

bool VEX_WIRELESS_STATE::checkCentralConnected() {
    std::string reply;
    SensorIdentity read;
    if (!exchange(RequestIdentity(slot, subSlot), reply)) {
        countInvalidReply("checkCentralConnected failed");
        return bRun;
    }
    if (!ParseIdentityReply(slot, subSlot, reply, read)) {
        countInvalidReply(reply);
        return bRun;
    }
    invalidRun = 0;
    ++validTotal;
    const SensorIdentity known = [this] {
        Poco::ScopedReadRWLock lock(listLock);
        return ident;
    }();
    // A partial identity carries none of these: the adapter reads the slot anew, so the service ends.
    if (read.serial != known.serial || read.deviceCode != known.deviceCode || read.swVersion != known.swVersion) {
        DebugOut("Wireless %i %s has changed %s", slot + 1, known.identifier.c_str(), reply.c_str());
        bRun = false;
    } else if (read.disconnected) {
        DebugOut("Wireless %i %s disconnected %s", slot + 1, known.identifier.c_str(), reply.c_str());
        bRun = false;
    }
    return bRun;
}

bool VEX_WIRELESS_STATE::isSubSlotUsed(int n) {
    std::string reply;
    if (!exchange(RequestIdentity(slot, n), reply)) {
        DebugOut("Wireless %i subslot %i used (failed to query) %s", slot + 1, n, reply.c_str());
        return true;
    }
    if (reply == "?\r\n") return false;
    SensorIdentity read;
    const char* how = !ParseIdentityReply(slot, n, reply, read) ? "invalid"
                      : read.disconnected                      ? "disconnected"
                      : read.pendingClass >= 0                 ? "not fully read yet"
                                                               : "connected";
    DebugOut("Wireless %i subslot %i used (%s) %s", slot + 1, n, how, reply.c_str());
    return true;
}

bool VEX_WIRELESS_STATE::allSubSlotsFree() {
    for (int n = 1; n <= 3; ++n)
        if (isSubSlotUsed(n)) return false;
    return true;
}

// Checks every 250 ms until the sub-slots are free or the stop event is set; false when they
// stayed used for the whole limit.
bool VEX_WIRELESS_STATE::waitForFreeSubSlots(Poco::Event* stopEvent, std::chrono::seconds limit) {
    const auto begin = WirelessNow();
    while (!allSubSlotsFree()) {
        if (stopEvent->tryWait(250)) return true;
        if (WirelessNow() - begin >= limit) return false;
    }
    return true;
}

void VEX_WIRELESS_STATE::waitForDisconnect(Poco::Event* stopEvent) {
    DebugOut("Wireless %i %s %s wait for disconnect started\n", slot + 1, identifier().c_str(), ident.model.c_str());
    while (bRun && !stopEvent->tryWait(1000)) {
        if (otherCentralBusy()) continue;
        if (!checkCentralConnected()) return;
        if (VEX_GetCentralsOnPort(port).empty()) return;
    }
}

bool VEX_WIRELESS_STATE::scanListReadDue(std::chrono::steady_clock::time_point now) {
    if (!scanRunning || now - lastScanRead < std::chrono::seconds(4)) return false;
    lastScanRead = now;
    return true;
}

VEX_WIRELESS_SCAN_ENTRY* VEX_WIRELESS_STATE::findScanEntry(const std::string& id) {
    const auto entry = std::find_if(scanList.begin(), scanList.end(),
                                    [&id](const VEX_WIRELESS_SCAN_ENTRY& e) { return e.sensor.id == id; });
    return entry == scanList.end() ? nullptr : &*entry;
}

const VEX_WIRELESS_SCAN_ENTRY* VEX_WIRELESS_STATE::findScanEntry(const std::string& id) const {
    return const_cast<VEX_WIRELESS_STATE*>(this)->findScanEntry(id);
}

VEX_WIRELESS_SENSOR_ENTRY* VEX_WIRELESS_STATE::findKnownSensor(const std::string& id) {
    if (auto* entry = findScanEntry(id)) return &entry->sensor;
    const auto awaited = awaitedSensors.find(id);
    return awaited == awaitedSensors.end() ? nullptr : &awaited->second;
}

const VEX_WIRELESS_SENSOR_ENTRY* VEX_WIRELESS_STATE::findKnownSensor(const std::string& id) const {
    return const_cast<VEX_WIRELESS_STATE*>(this)->findKnownSensor(id);
}

unsigned VEX_WIRELESS_STATE::countDesired(const std::string& except) const {
    unsigned count = 0;
    for (const auto& entry : scanList)
        if (entry.sensor.requested && entry.sensor.id != except) ++count;
    for (const auto& [id, sensor] : awaitedSensors)
        if (sensor.requested && id != except) ++count;
    return count;
}

void VEX_WIRELESS_STATE::readScanList(Poco::Event* stopEvent) {
    std::lock_guard<std::mutex> pass(scanMutexOfPort(port));
    for (int index = 0; index < 16 && bRun && !stopEvent->tryWait(0); ++index)
        if (!readScanEntry(index)) break;
}

bool VEX_WIRELESS_STATE::readScanEntry(int index) {
    std::string reply;
    ScanListEntry entry;
    bool end = false;
    const bool sent = exchange(RequestScanEntry(slot, 0, index), reply);
    if (!sent || !ParseScanEntryReply(slot, index, reply, entry, end)) {
        if (reply != "?\r\n" && reply != "?-260\r\n") DebugOut("Wireless %i scan response %s\n", slot + 1, reply.c_str());
        return false;
    }
    if (end) return false;
    VEX_WIRELESS_SENSOR_ENTRY sensor;
    sensor.id = MakeSensorIdentifier(entry.deviceCode, entry.serial);
    sensor.model = entry.model;
    sensor.serial = entry.serial;
    sensor.virtualIndex = entry.virtualIndex;
    sensor.deviceCode = entry.deviceCode;

    Poco::ScopedWriteRWLock lock(listLock);
    const std::string& id = sensor.id;
    VEX_WIRELESS_SCAN_ENTRY* listedEntry = findScanEntry(id);
    const auto awaited = awaitedSensors.find(id);
    const VEX_WIRELESS_SENSOR_ENTRY* old = listedEntry ? &listedEntry->sensor
                                           : awaited != awaitedSensors.end() ? &awaited->second
                                                                               : nullptr;
    if (!listedEntry) {
        DebugOut("Wireless %i scan found a new sensor %s", slot + 1, reply.c_str());
        if (old)
            DebugOut("Wireless %i awaited sensor %s is listed now%s\n", slot + 1, id.c_str(),
                     old->aborted     ? " (already aborted)"
                     : old->requested ? ", request goes on"
                                      : "");
    }
    if (!listedEntry || old->virtualIndex != sensor.virtualIndex || !listedEntry->listed) lastListChange = WirelessNow();
    if (old) {
        sensor.requested = old->requested;
        sensor.connected = old->connected;
        sensor.aborted = old->aborted;
        sensor.abortReason = old->abortReason;
        sensor.timeStamp = old->timeStamp;
    }
    if (!listedEntry) listedEntry = &scanList.emplace_back();  // an awaited sensor takes its place at the end
    if (awaited != awaitedSensors.end()) awaitedSensors.erase(awaited);
    listedEntry->sensor = sensor;
    listedEntry->listed = true;
    return true;
}

std::optional<CentralStatus> VEX_WIRELESS_STATE::queryCentralStatus() {
    std::string reply;
    CentralStatus status;
    if (!exchange(RequestMeasurement(slot, 0), reply) || !ParseCentralStatusReply(slot, 0, reply, status)) {
        DebugOut("Wireless %i status invalid response %s\n", slot + 1, reply.c_str());
        return std::nullopt;
    }
    return status;
}

bool VEX_WIRELESS_STATE::pollCentralStatus() {
    const auto status = queryCentralStatus();
    if (!status) return false;
    const uint16_t word = status->statusWord;
    const uint16_t rising = static_cast<uint16_t>(word & ~statusWord);
    std::string noted[4];
    int notedIndex[4] = {0, 0, 0, 0};
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& entry : scanList) {
            const int sub = entry.subSlot;
            if (!entry.sensor.connected || sub < 1 || sub > 3) {
                entry.readOnlyCount = 0;
                continue;
            }
            noted[sub] = entry.sensor.id;
            notedIndex[sub] = entry.sensor.virtualIndex;
            if (word & CentralStatusBits(sub).readOnly) {
                if (entry.readOnlyCount++ == 0) entry.readOnlySince = WirelessNow();
            } else {
                entry.readOnlyCount = 0;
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
        std::string reply;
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
        for (const auto& entry : scanList)
            if (entry.sensor.connected) {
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

bool VEX_WIRELESS_STATE::startRetryScan() {
    if (!sendStartScan()) return false;  // stays queued for the next round
    scanRunning = true;
    retryScanActive = true;
    retryScanStart = WirelessNow();
    lastListChange = retryScanStart;
    lastScanRead = retryScanStart;
    transmitted.clear();  // the selection is transmitted anew once the retry scan has ended
    selection.clear();
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& entry : scanList) entry.listed = false;
    }
    DebugOut("Wireless %i retry scan started after a connect timeout\n", slot + 1);
    return true;
}

// A stop request waits until the scan list was unchanged for 6 s and no awaited sensor is
// pending; without a running scan it is done at once.
bool VEX_WIRELESS_STATE::stopScanWhenStable(Poco::Event* stopEvent) {
    if (scanRunning) {
        if (WirelessNow() - lastListChange < kStableList || hasPendingAwaitedSensor()) return false;
        if (!bRun || stopEvent->tryWait(0) || !sendStopScan()) return false;
    }
    scanRunning = false;
    retryScanActive = false;  // a stopped retry scan is over as well
    return true;
}

// Only the request at the front is handled, one per round; one that cannot be done yet holds
// back those behind it.
void VEX_WIRELESS_STATE::handleFrontRequest(Poco::Event* stopEvent) {
    using Code = WirelessScanRequest;
    const Code code = requests.front();
    if (code == Code::none || !bRun || stopEvent->tryWait(0)) return;
    const bool done = code == Code::startScan  ? startScan(stopEvent)
                      : code == Code::stopScan ? stopScanWhenStable(stopEvent)
                                               : startRetryScan();
    if (done) requests.popFrontIf(code);
}

void VEX_WIRELESS_STATE::endRetryScan(Poco::Event* stopEvent) {
    if (!scanRunning || !retryScanActive) return;
    const auto running = WirelessNow() - retryScanStart;
    if (running < std::chrono::seconds(10)) return;
    if (!allRetriedSensorsListed() && running < std::chrono::seconds(20)) return;
    if (!bRun || stopEvent->tryWait(0) || !sendStopScan()) return;  // tried again in the next round
    scanRunning = false;
    retryScanActive = false;
    DebugOut("Wireless %i retry scan stopped (%s), selection will be repeated\n", slot + 1,
             allRetriedSensorsListed() ? "all sensors listed again" : "time limit");
}

bool VEX_WIRELESS_STATE::sendStartScan() {
    std::string reply;
    if (exchange(RequestStartScan(slot, 0), reply) && IsAckReply(reply)) {
        DebugOut("Wireless %i scan started\n", slot + 1);
        return true;
    }
    DebugOut("Wireless %i start scan failed %s\n", slot + 1, reply.c_str());
    return false;
}

bool VEX_WIRELESS_STATE::startScan(Poco::Event* stopEvent) {
    const auto now = WirelessNow();
    // All sensors are released before a scan, at most every 10 s.
    if (!released || now - lastRelease >= std::chrono::seconds(10)) {
        if (!transmitConnectRequest({})) return false;  // next round
        released = true;
        lastRelease = now;
        transmitted.clear();
    }
    // The released sensors have to leave their sub-slots first; after those queries bRun and
    // the stop event are looked at once more.
    const auto stopped = [&] { return !bRun || stopEvent->tryWait(0); };
    if (stopped() || !allSubSlotsFree() || stopped() || !sendStartScan()) return false;
    scanRunning = true;
    transmitted.clear();
    selection.clear();
    Poco::ScopedWriteRWLock lock(listLock);
    scanStarted = WirelessNow();
    lastListChange = scanStarted;
    lastScanRead = scanStarted;
    return true;
}

void VEX_WIRELESS_STATE::lifecycle(Poco::Event* stopEvent) {
    DebugOut("Wireless %i %s %s lifecycle started\n", slot + 1, identifier().c_str(), ident.model.c_str());
    if (!bRun || stopEvent->tryWait(1100)) return;
    transmitConnectRequest({});  // release every sub-slot
    if (!waitForFreeSubSlots(stopEvent, std::chrono::seconds(10))) {
        VEX_ResetRequest(port);
        return;
    }
    isScanNeverEndsTest();  // its warning is logged when a central starts
    long roundWait = 500;
    while (bRun && !stopEvent->tryWait(roundWait)) {
        // Another central of this port deciding or following a selection has the line first.
        if (otherCentralBusy()) {
            roundWait = 2000;
            continue;
        }
        if (restartCentral()) break;
        const bool requestInProgress = hasConnectRequestInProgress();
        if (requestInProgress) {
            if (!pollCentralStatus()) break;
            detectSubSlotSensors();
        } else {
            if (!checkCentralConnected()) break;
            // A wanted central restart holds back scans and selections until it is done.
            if (!restartWanted) {
                handleFrontRequest(stopEvent);
                endRetryScan(stopEvent);
                if (scanListReadDue(WirelessNow())) readScanList(stopEvent);
                processConnectRequests(selection);
            }
            pollCentralStatus();
        }
        updateConnectionStates();
        checkTimeouts();
        if (retryScanWanted && !hasConnectRequestInProgress()) {
            retryScanWanted = false;
            requests.push(WirelessScanRequest::retryScan);
        }
        stopIdleSubSlotMonitors();
        startNeededSubSlotMonitors();
        roundWait = requestInProgress || hasConnectRequestInProgress() ? 1000 : 500;
    }
    DebugOut("Wireless %i wait subSlots disconnected\n", slot + 1);
    // A central that gave up answering, or whose sensors do not leave their sub-slots, needs a
    // power-cycle of its adapter; a restarted central and a stop need none.
    if (!restarted && !stopEvent->tryWait(0) &&
        (tooManyInvalidResponses() || !waitForFreeSubSlots(stopEvent, std::chrono::seconds(3))))
        VEX_ResetRequest(port);
    stopAllSubSlotMonitors();
    DebugOut("Wireless %i lifecycle ended\n", slot + 1);
}

bool VEX_WIRELESS_STATE::getSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry) const {
    Poco::ScopedReadRWLock lock(listLock);
    const auto* sensor = findKnownSensor(sensorId);
    if (!sensor) return false;
    entry = *sensor;
    return true;
}

unsigned VEX_WIRELESS_STATE::desiredSensorCount() const {
    Poco::ScopedReadRWLock lock(listLock);
    return countDesired();
}

unsigned VEX_WIRELESS_STATE::knownSensorCount() const {
    Poco::ScopedReadRWLock lock(listLock);
    return static_cast<unsigned>(scanList.size());
}

bool VEX_WIRELESS_STATE::requestStartScan() {
    {
        // A new scan drops every sensor of this central with its requests and aborts; the scan
        // lists them again.
        Poco::ScopedWriteRWLock lock(listLock);
        scanList.clear();
        awaitedSensors.clear();
        retryScanWanted = false;
        retryScanActive = false;
        scanRequestTime = WirelessNow();
        requests.replace(WirelessScanRequest::stopScan, WirelessScanRequest::startScan);  // a start request cancels a waiting stop request
    }
    DebugOut("Wireless %i start scan request received\n", slot + 1);
    return true;
}

bool VEX_WIRELESS_STATE::requestStopScan() {
    {
        Poco::ScopedWriteRWLock lock(listLock);
        requests.replace(WirelessScanRequest::startScan, WirelessScanRequest::stopScan);  // a stop request cancels a waiting start request
    }
    DebugOut("Wireless %i stop scan request received (sent once the scan list was unchanged for %u s)\n", slot + 1,
             static_cast<unsigned>(kStableList.count()));
    return true;
}

bool VEX_WIRELESS_STATE::requestConnection(const std::string& sensorId, bool connect) {
    Poco::ScopedWriteRWLock lock(listLock);
    auto* known = findKnownSensor(sensorId);
    const char* id = sensorId.c_str();
    if (!known) {
        DebugOut("Wireless %i connect request to %s rejected (not known)\n", slot + 1, id);
        return false;
    }
    auto& sensor = *known;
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
        if (countDesired(sensorId) > 2) {
            DebugOut("Wireless %i connect request to %s rejected (max number reached)\n", slot + 1, id);
            return false;
        }
    }
    if (sensor.aborted) {
        sensor.requested = false;
        DebugOut("Wireless %i disconnect request to %s (last connection was aborted)\n", slot + 1, id);
        return true;
    }
    const bool awaited = !findScanEntry(sensorId);
    if (!awaited) requests.removeAll(WirelessScanRequest::startScan);  // a listed sensor's request ends a waiting start request
    sensor.requested = connect;
    sensor.timeStamp = WirelessTimeStamp();
    DebugOut("Wireless %i connect request to %s received%s\n", slot + 1, id, awaited ? " (waits until listed)" : "");
    return true;
}

bool VEX_WIRELESS_STATE::awaitSensor(const std::string& sensorId, const VEX_WIRELESS_SENSOR_ENTRY& entry) {
    Poco::ScopedWriteRWLock lock(listLock);
    if (findKnownSensor(sensorId)) return false;
    if (countDesired() > 2) {
        DebugOut("Wireless %i connect request to %s rejected (max number reached)\n", slot + 1, sensorId.c_str());
        return false;
    }
    auto waiting = entry;
    waiting.requested = true;
    waiting.connected = false;
    waiting.aborted = false;
    waiting.abortReason = 0;
    waiting.timeStamp = WirelessTimeStamp();
    awaitedSensors[sensorId] = waiting;
    DebugOut("Wireless %i connect request to %s received, waits up to %u s until the scan lists it (scan keeps running)\n",
             slot + 1, sensorId.c_str(), static_cast<unsigned>(kAwaitedLimit.count()));
    return true;
}

void VEX_WIRELESS_STATE::collectKnownSensors(std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& out, bool clear) const {
    if (clear) out.clear();
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& entry : scanList) out.emplace(entry.sensor.id, entry.sensor);
}

bool VEX_WIRELESS_STATE::getScanStatus(int& seconds) const {
    Poco::ScopedReadRWLock lock(listLock);
    seconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(WirelessNow() - scanRequestTime).count());
    return scanRunning || requests.back() == WirelessScanRequest::startScan;
}

void VEX_WIRELESS_STATE::setSensorList(const std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& list) {
    Poco::ScopedWriteRWLock lock(listLock);
    // Sensors listed before keep their places; new ones go to the end.
    scanList.erase(std::remove_if(scanList.begin(), scanList.end(),
                                  [&list](const VEX_WIRELESS_SCAN_ENTRY& e) { return !list.count(e.sensor.id); }),
                   scanList.end());
    for (const auto& [id, sensor] : list) {
        auto* entry = findScanEntry(id);
        if (!entry) entry = &scanList.emplace_back();
        entry->sensor = sensor;
        entry->sensor.id = id;
    }
}
