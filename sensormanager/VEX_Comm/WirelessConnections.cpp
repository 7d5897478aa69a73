// Connect selections of a wireless central and their follow-up until the sensor answers.
#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

#include <algorithm>

namespace {

constexpr int kSensorSubSlots = 3;

}  // namespace

void VEX_WIRELESS_STATE::startSubSlotMonitors() {
    subSlotStop.reset();
    for (int sub = 1; sub <= kSensorSubSlots; ++sub)
        subSlotMonitors.push_back(std::async(std::launch::async, [this, sub] {
            try {
                _monitorSlot(&subSlotStop, port, slot, sub);
            } catch (const std::exception& e) {
                DebugOut("Wireless %i sub slot monitor %i failed: %s\n", slot + 1, sub, e.what());
            }
        }));
}

void VEX_WIRELESS_STATE::stopSubSlotMonitors() {
    subSlotStop.set();
    for (auto& monitor : subSlotMonitors) monitor.wait();
    subSlotMonitors.clear();
}

namespace {

constexpr int kAbortReadOnly = 1;
constexpr int kAbortScanStillActive = 2;
constexpr int kAbortOther = 3;
constexpr auto kRejectionLimit = std::chrono::seconds(30);

void abortEntry(VEX_WIRELESS_SENSOR_ENTRY& sensor, int reason) {
    if (!sensor.aborted) sensor.abortReason = reason;  // the first abort's reason stays
    sensor.aborted = true;
}

long secondsSince(std::chrono::steady_clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count());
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

bool VEX_WIRELESS_STATE::transmitSelection(const std::vector<int>& selection, bool& rejectedWhileScanning,
                                           bool& notInScanList) {
    rejectedWhileScanning = false;
    notInScanList = false;
    std::string reply;
    const std::string request = RequestConnectSelection(slot, 0, selection);
    if (exchange(request, reply) && IsAckReply(reply)) return true;
    if (reply == "?-56\r\n") {
        notInScanList = true;
        DebugOut("Wireless %i connect request rejected (?-56: a target is not in the adapter's scan list) %s", slot + 1,
                 request.c_str());
    } else if (IsSelectionRejectedReply(slot, reply)) {
        rejectedWhileScanning = true;
        if (!rejectionPending) sendStopScan();  // the adapter's scan still runs: stop it once more
    } else {
        DebugOut("Wireless %i selection rejected %s\n", slot + 1, reply.c_str());
    }
    return false;
}

void VEX_WIRELESS_STATE::abortRejectedSelection(const std::vector<std::string>& pending) {
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (const auto& id : pending) {
            const auto it = sensors.find(id);
            if (it == sensors.end() || !it->second.requested) continue;
            abortEntry(it->second, kAbortScanStillActive);
            DebugOut("Wireless %i sensor %s set to ABORTED (scan still active)\n", slot + 1, id.c_str());
        }
    }
    restartWanted = true;
    restartRequested = std::chrono::steady_clock::now();
}

bool VEX_WIRELESS_STATE::anyConnectInProgress() const {
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, p] : progress)
        if (p.inProgress) return true;
    return false;
}

void VEX_WIRELESS_STATE::checkAwaitedSensors(std::chrono::steady_clock::time_point now) {
    Poco::ScopedWriteRWLock lock(listLock);
    for (auto& [id, sensor] : sensors) {
        const auto p = progress.find(id);
        if (p == progress.end() || !p->second.awaited || !sensor.requested || sensor.aborted) continue;
        if (now - p->second.awaitedSince < std::chrono::seconds(30)) continue;
        abortEntry(sensor, kAbortOther);
        DebugOut("Wireless %i awaited sensor %s not listed within %u s, set to ABORTED\n", slot + 1, id.c_str(), 30u);
    }
}

bool VEX_WIRELESS_STATE::hasPendingAwaitedSensor() const {
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, sensor] : sensors) {
        const auto p = progress.find(id);
        if (p != progress.end() && p->second.awaited && sensor.requested && !sensor.aborted) return true;
    }
    return false;
}

bool VEX_WIRELESS_STATE::selectionHeldBack() const {
    return retryScanWanted || retryScanActive || restartWanted || anyConnectInProgress();
}

bool VEX_WIRELESS_STATE::allRetriedSensorsListed() const {
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, sensor] : sensors) {
        const auto p = progress.find(id);
        if (p == progress.end() || p->second.retries != 1) continue;
        if (sensor.requested && !sensor.connected && !sensor.aborted && !p->second.listed) return false;
    }
    return true;
}

bool VEX_WIRELESS_STATE::updateSelection(const std::string& id, const VEX_WIRELESS_SENSOR_ENTRY& sensor,
                                         const ConnectProgress& p) {
    const auto position = std::find(selection.begin(), selection.end(), sensor.virtualIndex);
    const bool wanted = sensor.requested && !sensor.aborted;
    if (position != selection.end()) {
        if (wanted) return true;
        DebugOut("Wireless %i sensor %s disconnect required vidx: %i\n", slot + 1, id.c_str(), sensor.virtualIndex);
        *position = -1;
        return false;
    }
    if (!wanted) return false;
    if (sensor.connected || p.inProgress) {
        // It lost its position (a scan emptied the selection): back to the sub-slot it holds.
        constexpr auto kPositions = static_cast<std::size_t>(kSensorSubSlots);
        const std::size_t held = p.subSlot >= 1 ? static_cast<std::size_t>(p.subSlot - 1) : kPositions;
        if (held < kPositions) {
            if (selection.size() <= held) selection.resize(held + 1, -1);
            if (selection[held] == -1) {
                selection[held] = sensor.virtualIndex;
                return true;
            }
        }
    }
    const auto free = std::find(selection.begin(), selection.end(), -1);
    const bool quiet = sensor.connected || p.inProgress;
    if (free != selection.end()) {
        *free = sensor.virtualIndex;
        if (!quiet)
            DebugOut("Wireless %i sensor %s connect required vidx: %i (reused slot)\n", slot + 1, id.c_str(),
                     sensor.virtualIndex);
        return true;
    }
    if (selection.size() < static_cast<std::size_t>(kSensorSubSlots)) {
        selection.push_back(sensor.virtualIndex);
        if (!quiet) DebugOut("Wireless %i sensor %s connect required vidx: %i\n", slot + 1, id.c_str(), sensor.virtualIndex);
        return true;
    }
    if (quiet) DebugOut("ERROR: Wireless %i sensor %s not in toConnect and no free space\n", slot + 1, id.c_str());
    else DebugOut("ERROR: Wireless %i sensor %s no free space in toConnect\n", slot + 1, id.c_str());
    return false;
}

void VEX_WIRELESS_STATE::followConnections() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::string> selected, pending;
    bool work = false;
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& [id, sensor] : sensors) {
            auto& p = progress[id];
            // Connected means: the sensor's state answers on one of the central's sub-slots.
            const auto state = VEX_FindSensor(id);
            const bool present = state && state->slotIndex() == slot && state->subSlotIndex() > 0;
            if (sensor.connected && !present) {
                if (sensor.requested) {
                    // A desired sensor that lost its connection is aborted; its sub-slot is kept.
                    abortEntry(sensor, kAbortOther);
                    DebugOut("Wireless %i sensor %s ABORTED on subSlot %i\n", slot + 1, id.c_str(), p.subSlot + 1);
                } else {
                    DebugOut("Wireless %i sensor %s disconnected on subSlot %i\n", slot + 1, id.c_str(), p.subSlot + 1);
                    p.subSlot = -1;
                }
                sensor.connected = false;
                p.inProgress = false;
            } else if (sensor.aborted && !sensor.connected) {
                // An aborted sensor is not taken as connected again; a new scan is required.
            } else if (present && !sensor.connected) {
                DebugOut("Wireless %i %s detected on its sub slot\n", slot + 1, id.c_str());
                sensor.connected = true;
                p.subSlot = state->subSlotIndex();
                p.inProgress = false;
            }
            // Work for the adapter: a desired state not reached yet, or an abort still to be released.
            if (sensor.requested != sensor.connected && (sensor.aborted ? p.releasePending : !p.inProgress)) work = true;
            if (sensor.connected && sensor.requested && p.readOnlyCount > 0 &&
                IsReadOnlyAbortDue(p.readOnlyCount, static_cast<unsigned>(std::max(0L, secondsSince(p.readOnlySince))))) {
                abortEntry(sensor, kAbortReadOnly);
                sensor.connected = false;
                p.inProgress = false;
                p.releasePending = true;
                DebugOut("Wireless %i sensor %s on subSlot %i is read only (central status 0x%.4x), another device owns "
                         "it: set to ABORTED\n",
                         slot + 1, id.c_str(), p.subSlot + 1, statusWord);
            }
            if (updateSelection(id, sensor, p)) {
                selected.push_back(id);
                if (!sensor.connected && !p.inProgress) pending.push_back(id);
            }
            if (!p.inProgress || present) continue;
            if (now - p.requested < std::chrono::seconds(p.connectionTimeout)) continue;
            p.inProgress = false;
            if (p.retries == 0) {
                p.retries = 1;
                retryScanWanted = true;
                DebugOut("Wireless %i sensor %s connection timeout, retry %u with a new scan\n", slot + 1, id.c_str(), 1u);
            } else {
                abortEntry(sensor, kAbortOther);
                p.releasePending = true;
                DebugOut("Wireless %i sensor %s connection timeout\n", slot + 1, id.c_str());
            }
        }
    }
    checkAwaitedSensors(now);
    if (pending.empty()) rejectionPending = false;
    if (selectionHeldBack()) return;
    if (!work) {
        rejectionPending = false;
        return;
    }
    if (scanRunning) {
        // The scan ends before a selection, once its list was unchanged for 6 s.
        if (now - lastListChange < kStableList) {
            if (!stableWaitLogged)
                DebugOut("Wireless %i connect request waits until the scan list was unchanged for %u s\n", slot + 1, 6u);
            stableWaitLogged = true;
            return;
        }
        stableWaitLogged = false;
        if (sendStopScan()) scanRunning = false;
        if (scanRunning) return;
    }
    // An unchanged selection goes out again at most every 5 s.
    if (selection == transmitted && now - lastTransmission < std::chrono::seconds(5)) return;
    bool rejectedWhileScanning = false, notInScanList = false;
    if (!transmitSelection(selection, rejectedWhileScanning, notInScanList)) {
        if (notInScanList) {
            // A target is not in the adapter's scan list: one retry with a new scan, then the abort.
            transmitted = selection;
            lastTransmission = now;
            Poco::ScopedWriteRWLock lock(listLock);
            for (const auto& id : pending) {
                const auto it = sensors.find(id);  // a start-scan request may have dropped it meanwhile
                if (it == sensors.end() || !it->second.requested) continue;
                auto& sensor = it->second;
                auto& p = progress[id];
                if (p.retries == 0) {
                    p.retries = 1;
                    retryScanWanted = true;
                    DebugOut("Wireless %i sensor %s selection rejected, retry %u with a new scan\n", slot + 1, id.c_str(),
                             1u);
                } else {
                    abortEntry(sensor, kAbortOther);
                    p.releasePending = true;
                    DebugOut("Wireless %i sensor %s selection rejected again, set to ABORTED\n", slot + 1, id.c_str());
                }
            }
            return;
        }
        if (!rejectedWhileScanning || pending.empty()) return;
        if (!rejectionPending) {
            rejectionPending = true;
            firstRejection = now;
            DebugOut("Wireless %i selection rejected (scan still active), the request is aborted if this lasts %u s\n",
                     slot + 1, 30u);
        } else if (now - firstRejection >= kRejectionLimit) {
            DebugOut("Wireless %i selection still rejected after %u s (scan still active), scan stop failed\n", slot + 1,
                     30u);
            rejectionPending = false;
            abortRejectedSelection(pending);
        }
        return;
    }
    rejectionPending = false;
    transmitted = selection;
    lastTransmission = now;
    Poco::ScopedWriteRWLock lock(listLock);
    std::vector<ConnectProgress*> started;
    for (const auto& id : selected) {
        const auto it = sensors.find(id);  // a start-scan request may have dropped it meanwhile
        if (it == sensors.end()) continue;
        auto& p = progress[id];
        if (it->second.connected || p.inProgress) continue;
        started.push_back(&p);
    }
    // The adapter connects the sensors of one selection one after the other.
    const int k = static_cast<int>(started.size());
    for (ConnectProgress* p : started) {
        p->inProgress = true;
        p->requested = now;
        p->connectionTimeout = wirelessConnectTimeoutSeconds(k);
        p->initialisationGrace = wirelessInitialisationGraceSeconds(k);
    }
    for (auto& [id, p] : progress)
        if (p.releasePending) {
            DebugOut("Wireless %i sensor %s released at the adapter\n", slot + 1, id.c_str());
            p.releasePending = false;
        }
}
