// Connect selections of a wireless central and their follow-up until the sensor answers.
#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSensorSubSlots = 3;

}  // namespace

void VEX_WIRELESS_STATE::startSubSlotMonitor(int n) {
    DebugOut("Wireless %i start sub slot monitor %i\n", slot + 1, n);
    VEX_WIRELESS_SUBSLOT& monitor = subSlotMonitors[n - 1];
    if (monitor.running) return;
    monitor.stop.reset();
    monitor.task = std::async(std::launch::async, [this, n, stop = &monitor.stop] {
        try {
            _monitorSlot(stop, port, slot, n);
        } catch (const std::exception& e) {
            DebugOut("Wireless %i sub slot monitor %i failed: %s\n", slot + 1, n, e.what());
        }
    });
    monitor.running = true;
}

void VEX_WIRELESS_STATE::stopSubSlotMonitor(int n) {
    VEX_WIRELESS_SUBSLOT& monitor = subSlotMonitors[n - 1];
    if (!monitor.running) return;
    monitor.stop.set();
    monitor.task.get();
    monitor.running = false;
}

void VEX_WIRELESS_STATE::stopAllSubSlotMonitors() {
    for (int n = 1; n <= kSensorSubSlots; ++n) stopSubSlotMonitor(n);
}

// A sub-slot without a detected sensor needs no monitor; an empty one is asked until the
// adapter has reported it empty once.
void VEX_WIRELESS_STATE::stopIdleSubSlotMonitors() {
    for (int n = 1; n <= kSensorSubSlots; ++n) {
        if (isSensorDetectedOnSubSlot(n)) continue;
        stopSubSlotMonitor(n);
        VEX_WIRELESS_SUBSLOT& monitor = subSlotMonitors[n - 1];
        if (!monitor.knownFree && !isSubSlotUsed(n)) monitor.knownFree = true;
    }
}

void VEX_WIRELESS_STATE::startNeededSubSlotMonitors() {
    for (int n = 1; n <= kSensorSubSlots; ++n) {
        VEX_WIRELESS_SUBSLOT& monitor = subSlotMonitors[n - 1];
        if (monitor.running || !isSensorDetectedOnSubSlot(n)) continue;
        monitor.knownFree = false;
        startSubSlotMonitor(n);
    }
}

bool VEX_WIRELESS_STATE::isSensorDetectedOnSubSlot(int n) const {
    Poco::ScopedReadRWLock lock(listLock);
    return std::any_of(scanList.begin(), scanList.end(), [n](const VEX_WIRELESS_SCAN_ENTRY& entry) {
        return !entry.sensor.aborted && entry.detected && entry.subSlot == n;
    });
}

namespace {

constexpr int kAbortReadOnly = 1;
constexpr int kAbortScanStillActive = 2;
constexpr int kAbortOther = 3;
constexpr auto kRejectionLimit = std::chrono::seconds(30);
constexpr auto kRepetition = std::chrono::seconds(5);
constexpr auto kInitialisationLimit = std::chrono::seconds(60);

void abortEntry(VEX_WIRELESS_SENSOR_ENTRY& sensor, int reason) {
    if (!sensor.aborted) sensor.abortReason = reason;  // the first abort's reason stays
    sensor.aborted = true;
}

unsigned secondsSince(std::chrono::steady_clock::time_point since) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(WirelessNow() - since).count();
    return seconds > 0 ? static_cast<unsigned>(seconds) : 0u;
}

bool contains(const std::vector<int>& targets, int virtualIndex) {
    return std::find(targets.begin(), targets.end(), virtualIndex) != targets.end();
}

}  // namespace

bool VEX_WIRELESS_STATE::sendStopScan() {
    std::string reply;
    if (exchange(RequestStopScan(slot, 0), reply) && IsAckReply(reply)) {
        DebugOut("Wireless %i scan stopped\n", slot + 1);
        return true;
    }
    DebugOut("Wireless %i stop scan failed %s\n", slot + 1, reply.c_str());
    return false;
}

bool isScanNeverEndsTest() {
    static const bool on = [] {
        const char* value = std::getenv("VEX_TEST_SCAN_NEVER_ENDS");
        const bool set = value && *value && std::string(value) != "0";
        if (set)
            DebugOut("WARNING: VEX_TEST_SCAN_NEVER_ENDS is set, every selection is treated as rejected with I.9013 (test only)\n");
        return set;
    }();
    return on;
}

bool VEX_WIRELESS_STATE::hasConnectRequestInProgress() const {
    Poco::ScopedReadRWLock lock(listLock);
    return std::any_of(scanList.begin(), scanList.end(),
                       [](const VEX_WIRELESS_SCAN_ENTRY& entry) { return entry.bConnectRequestInProgress; });
}

bool VEX_WIRELESS_STATE::allRequestsDetected() const {
    Poco::ScopedReadRWLock lock(listLock);
    return std::none_of(scanList.begin(), scanList.end(), [](const VEX_WIRELESS_SCAN_ENTRY& entry) {
        return entry.bConnectRequestInProgress && !entry.detected;
    });
}

bool VEX_WIRELESS_STATE::hasPendingAwaitedSensor() const {
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, sensor] : awaitedSensors)
        if (sensor.requested && !sensor.aborted) return true;
    return false;
}

bool VEX_WIRELESS_STATE::allRetriedSensorsListed() const {
    Poco::ScopedReadRWLock lock(listLock);
    return std::none_of(scanList.begin(), scanList.end(), [](const VEX_WIRELESS_SCAN_ENTRY& entry) {
        const auto& sensor = entry.sensor;
        return entry.retries == 1 && sensor.requested && !sensor.connected && !sensor.aborted && !entry.listed;
    });
}

bool VEX_WIRELESS_STATE::isPending(const VEX_WIRELESS_SCAN_ENTRY& entry, const std::vector<int>& targets) {
    return !entry.sensor.aborted && !entry.sensor.connected && !entry.bConnectRequestInProgress &&
           contains(targets, entry.sensor.virtualIndex);
}

bool VEX_WIRELESS_STATE::otherCentralBusy() const {
    for (const auto& other : VEX_GetCentralsOnPort(port)) {
        if (!other || other->slotIndex() == slot) continue;
        if (!other->requestLock.tryReadLock()) {
            DebugOut("Wireless %i connection request active on slot %i (Mutex)\n", slot + 1, other->slotIndex() + 1);
            return true;
        }
        const bool active = other->hasConnectRequestInProgress();
        other->requestLock.unlock();
        if (active) {
            DebugOut("Wireless %i connection request active on slot %i\n", slot + 1, other->slotIndex() + 1);
            return true;
        }
    }
    return false;
}

bool VEX_WIRELESS_STATE::toConnect(std::vector<int>& targets) {
    Poco::ScopedReadRWLock lock(listLock);
    bool work = false;
    for (const auto& p : scanList) {
        const auto& sensor = p.sensor;
        if (sensor.requested != sensor.connected && (sensor.aborted ? p.releasePending : !p.bConnectRequestInProgress))
            work = true;
    }
    if (!work) return false;
    for (const auto& p : scanList) {
        const auto& sensor = p.sensor;
        const char* name = sensor.id.c_str();
        const auto position = std::find(targets.begin(), targets.end(), sensor.virtualIndex);
        const bool wanted = sensor.requested && !sensor.aborted;
        if (position != targets.end()) {
            if (wanted) continue;
            DebugOut("Wireless %i sensor %s disconnect required vidx: %i\n", slot + 1, name, sensor.virtualIndex);
            *position = -1;
            continue;
        }
        if (!wanted) continue;
        const bool held = sensor.connected || p.bConnectRequestInProgress;
        if (held && p.subSlot >= 1 && p.subSlot <= kSensorSubSlots) {
            // Back to the position of the sub-slot it holds, so the adapter keeps it there.
            const auto index = static_cast<std::size_t>(p.subSlot - 1);
            if (targets.size() <= index) targets.resize(index + 1, -1);
            if (targets[index] == -1) {
                targets[index] = sensor.virtualIndex;
                continue;
            }
        }
        const auto free = std::find(targets.begin(), targets.end(), -1);
        if (free != targets.end()) {
            *free = sensor.virtualIndex;
            if (!held)
                DebugOut("Wireless %i sensor %s connect required vidx: %i (reused slot)\n", slot + 1, name,
                         sensor.virtualIndex);
        } else if (targets.size() < static_cast<std::size_t>(kSensorSubSlots)) {
            targets.push_back(sensor.virtualIndex);
            if (!held) DebugOut("Wireless %i sensor %s connect required vidx: %i\n", slot + 1, name, sensor.virtualIndex);
        } else if (held) {
            DebugOut("ERROR: Wireless %i sensor %s not in toConnect and no free space\n", slot + 1, name);
        } else {
            DebugOut("ERROR: Wireless %i sensor %s no free space in toConnect\n", slot + 1, name);
        }
    }
    return true;
}

bool VEX_WIRELESS_STATE::transmitConnectRequest(const std::vector<int>& targets) {
    const std::string request = RequestConnectSelection(slot, 0, targets);
    notInScanList = false;
    selectionRejected = false;
    const std::string rejected = "I.9013#" + std::to_string(slot + 1) + ":1\r\n";
    std::string reply;
    bool sent = false;
    if (isScanNeverEndsTest() && std::any_of(targets.begin(), targets.end(), [](int v) { return v > 0; }))
        reply = rejected;
    else if (!(sent = exchange(request, reply)))
        reply.clear();  // a failed exchange counts as no reply
    if (sent && IsAckReply(reply)) {
        busyLogged = false;
        DebugOut("Wireless %i connect request succeed %s", slot + 1, request.c_str());
        return true;
    }
    if (reply == "?-56\r\n") {
        notInScanList = true;
        DebugOut("Wireless %i connect request rejected (?-56: a target is not in the adapter's scan list) %s", slot + 1,
                 request.c_str());
    } else if (IsSelectionRejectedReply(slot, reply)) {
        selectionRejected = true;
        if (!rejectionPending) sendStopScan();  // the adapter's scan still runs: stop it once more
    } else if (IsAdapterBusyReply(reply)) {
        if (!busyLogged) DebugOut("Wireless %i connect request deferred (adapter busy), will retry\n", slot + 1);
        busyLogged = true;
    } else {
        DebugOut("Wireless %i connect invalid response %s\n", slot + 1, reply.c_str());
    }
    return false;
}

void VEX_WIRELESS_STATE::abortRejectedSelection(const std::vector<int>& targets) {
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& entry : scanList) {
            auto& sensor = entry.sensor;
            if (!sensor.requested || !isPending(entry, targets)) continue;
            abortEntry(sensor, kAbortScanStillActive);
            DebugOut("Wireless %i sensor %s set to ABORTED (scan still active)\n", slot + 1, sensor.id.c_str());
        }
    }
    restartWanted = true;
    restartRequested = WirelessNow();
}

bool VEX_WIRELESS_STATE::processConnectRequests(std::vector<int>& targets) {
    if (hasConnectRequestInProgress() || retryScanWanted || retryScanActive) return false;
    if (!toConnect(targets)) {
        rejectionPending = false;
        return false;
    }
    if (scanRunning) {
        if (WirelessNow() - lastListChange < kStableList) {
            if (!stableWaitLogged)
                DebugOut("Wireless %i connect request waits until the scan list was unchanged for %u s\n", slot + 1, 6u);
            stableWaitLogged = true;
            return false;
        }
        stableWaitLogged = false;
        if (sendStopScan()) scanRunning = false;
    }
    Poco::ScopedWriteRWLock request(requestLock);
    if (otherCentralBusy()) return false;
    bool anyPending = false;
    {
        Poco::ScopedReadRWLock lock(listLock);
        anyPending = std::any_of(scanList.begin(), scanList.end(),
                                 [&targets](const VEX_WIRELESS_SCAN_ENTRY& entry) { return isPending(entry, targets); });
    }
    if (!anyPending) rejectionPending = false;
    const auto now = WirelessNow();
    if (targets == transmitted && now - lastTransmission < kRepetition) return false;
    if (!scanRunning && transmitConnectRequest(targets)) {
        rejectionPending = false;
        transmitted = targets;
        lastTransmission = now;
        Poco::ScopedWriteRWLock lock(listLock);
        std::vector<VEX_WIRELESS_SCAN_ENTRY*> started;
        for (auto& entry : scanList)
            if (isPending(entry, targets)) started.push_back(&entry);
        // One transmission starts the requests of all its new sensors; the adapter connects
        // them one after the other.
        const int k = static_cast<int>(started.size());
        for (auto* p : started) {
            p->requested = now;
            p->connectionTimeout = wirelessConnectTimeoutSeconds(k);
            p->initialisationGrace = wirelessInitialisationGraceSeconds(k);
            p->subSlot = -1;
            p->detected = false;
            p->bConnectRequestInProgress = true;
            DebugOut("Wireless %i sensor %s connection request transmitted\n", slot + 1, p->sensor.id.c_str());
        }
        for (auto& p : scanList) {
            if (!p.releasePending) continue;
            DebugOut("Wireless %i sensor %s released at the adapter\n", slot + 1, p.sensor.id.c_str());
            p.releasePending = false;
        }
        return true;
    }
    if (selectionRejected && anyPending) {
        if (!rejectionPending) {
            rejectionPending = true;
            firstRejection = now;
            DebugOut("Wireless %i selection rejected (scan still active), the request is aborted if this lasts %u s\n",
                     slot + 1, 30u);
        } else if (now - firstRejection >= kRejectionLimit) {
            DebugOut("Wireless %i selection still rejected after %u s (scan still active), scan stop failed\n", slot + 1,
                     30u);
            rejectionPending = false;
            abortRejectedSelection(targets);
        }
    } else if (notInScanList) {
        // A target is not in the adapter's scan list: one retry with a new scan, then the abort.
        transmitted = targets;
        lastTransmission = now;
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& p : scanList) {
            auto& sensor = p.sensor;
            const std::string& id = sensor.id;
            if (!sensor.requested || !isPending(p, targets)) continue;
            if (p.retries == 0) {
                p.retries = 1;
                retryScanWanted = true;
                DebugOut("Wireless %i sensor %s selection rejected, retry %u with a new scan\n", slot + 1, id.c_str(), 1u);
            } else {
                p.releasePending = true;
                abortEntry(sensor, kAbortOther);
                DebugOut("Wireless %i sensor %s selection rejected again, set to ABORTED\n", slot + 1, id.c_str());
            }
        }
    }
    return false;
}

std::string VEX_WIRELESS_STATE::querySubSlotSensor(int n) {
    std::string reply;
    SensorIdentity read;
    if (!exchange(RequestIdentity(slot, n), reply) || !ParseIdentityReply(slot, n, reply, read)) return {};
    if (read.disconnected) {
        DebugOut("Wireless %i subslot %i disconnected %s", slot + 1, n, reply.c_str());
        return {};
    }
    if (read.pendingClass >= 0) {
        DebugOut("Wireless %i subslot %i not fully read yet %s", slot + 1, n, reply.c_str());
        return {};
    }
    DebugOut("Wireless %i subslot %i connected %s", slot + 1, n, reply.c_str());
    return read.identifier;
}

void VEX_WIRELESS_STATE::detectSubSlotSensors() {
    if (allRequestsDetected()) return;
    for (int n = 1; n <= kSensorSubSlots; ++n) {
        if (isSensorDetectedOnSubSlot(n)) continue;
        const std::string id = querySubSlotSensor(n);
        if (id.empty()) continue;
        Poco::ScopedWriteRWLock lock(listLock);
        DebugOut("Wireless %i sensor %s detected on subSlot %i\n", slot + 1, id.c_str(), n + 1);
        auto* entry = findScanEntry(id);
        if (!entry) {
            DebugOut("Wireless %i error, unscanned sensor %s detected on subSlot %i\n", slot + 1, id.c_str(), n + 1);
            continue;
        }
        if (entry->sensor.aborted) continue;
        entry->detected = true;
        entry->detectedAt = WirelessNow();
        entry->subSlot = n;
        return;
    }
}

void VEX_WIRELESS_STATE::updateConnectionStates() {
    Poco::ScopedWriteRWLock lock(listLock);
    for (auto& p : scanList) {
        auto& sensor = p.sensor;
        const char* name = sensor.id.c_str();
        const auto state = VEX_FindSensor(sensor.id);
        const bool wired = state && state->slotIndex() == slot;
        if (wired && !sensor.connected) {
            if (sensor.aborted) continue;
            if (!p.bConnectRequestInProgress) DebugOut("sensor.bConnectRequestInProgress\r\n");
            p.subSlot = state->subSlotIndex();
            p.bConnectRequestInProgress = false;
            sensor.connected = true;
            DebugOut("Wireless %i sensor %s connected on subSlot %i\n", slot + 1, name, p.subSlot + 1);
        } else if (wired && sensor.requested && IsReadOnlyAbortDue(p.readOnlyCount, secondsSince(p.readOnlySince))) {
            abortEntry(sensor, kAbortReadOnly);
            p.bConnectRequestInProgress = false;
            p.releasePending = true;
            sensor.connected = false;
            DebugOut("Wireless %i sensor %s on subSlot %i is read only (central status 0x%.4x), another device owns it: set to ABORTED\n",
                     slot + 1, name, p.subSlot + 1, statusWord);
        } else if (!wired && sensor.connected) {
            if (p.bConnectRequestInProgress) DebugOut("!sensor.bConnectRequestInProgress\r\n");
            p.bConnectRequestInProgress = false;
            if (!sensor.requested) {
                DebugOut("Wireless %i sensor %s disconnected on subSlot %i\n", slot + 1, name, p.subSlot + 1);
                p.detected = false;
                p.subSlot = -1;
            } else {
                // A desired sensor that lost its connection; its sub-slot and detection stay.
                abortEntry(sensor, kAbortOther);
                DebugOut("Wireless %i sensor %s ABORTED on subSlot %i\n", slot + 1, name, p.subSlot + 1);
            }
            sensor.connected = false;
        }
    }
}

void VEX_WIRELESS_STATE::checkTimeouts() {
    const auto now = WirelessNow();
    Poco::ScopedWriteRWLock lock(listLock);
    for (auto& p : scanList) {
        auto& sensor = p.sensor;
        const char* name = sensor.id.c_str();
        if (!p.bConnectRequestInProgress) continue;
        if (p.detected) {
            const auto graceEnd = p.requested + std::chrono::seconds(p.initialisationGrace);
            if (now - p.detectedAt < kInitialisationLimit || now - graceEnd < kInitialisationLimit) continue;
            p.bConnectRequestInProgress = false;
            p.releasePending = true;
            abortEntry(sensor, kAbortOther);
            DebugOut("Wireless %i sensor %s detected on subSlot %i but not initialized within %u s, set to ABORTED\n",
                     slot + 1, name, p.subSlot + 1, 60u);
            continue;
        }
        if (now - p.requested < std::chrono::seconds(p.connectionTimeout)) continue;
        p.bConnectRequestInProgress = false;
        if (p.retries == 0) {
            p.retries = 1;
            retryScanWanted = true;
            DebugOut("Wireless %i sensor %s connection timeout, retry %u with a new scan\n", slot + 1, name, 1u);
        } else {
            p.releasePending = true;
            abortEntry(sensor, kAbortOther);
            DebugOut("Wireless %i sensor %s connection timeout\n", slot + 1, name);
        }
    }
    const int64_t stamp = WirelessTimeStamp();
    for (auto& [id, sensor] : awaitedSensors) {
        if (!sensor.requested || sensor.aborted) continue;
        if (std::chrono::microseconds(stamp - sensor.timeStamp) < kAwaitedLimit) continue;
        abortEntry(sensor, kAbortOther);
        DebugOut("Wireless %i awaited sensor %s not listed within %u s, set to ABORTED\n", slot + 1, id.c_str(), 30u);
    }
}
