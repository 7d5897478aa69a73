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

bool VEX_WIRELESS_STATE::transmitSelection(const std::vector<int>& selection, bool& rejectedWhileScanning) {
    rejectedWhileScanning = false;
    std::string reply;
    if (scanRunning) {
        exchange(RequestStopScan(slot, 0), reply);
        scanRunning = false;
    }
    if (exchange(RequestConnectSelection(slot, 0, selection), reply) && IsAckReply(reply)) return true;
    if (IsSelectionRejectedReply(slot, reply)) {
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

bool VEX_WIRELESS_STATE::allRetriedSensorsListed() const {
    Poco::ScopedReadRWLock lock(listLock);
    for (const auto& [id, sensor] : sensors) {
        const auto p = progress.find(id);
        if (p == progress.end() || p->second.retries != 1) continue;
        if (sensor.requested && !sensor.connected && !sensor.aborted && !p->second.listed) return false;
    }
    return true;
}

void VEX_WIRELESS_STATE::followConnections() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> selection;
    std::vector<std::string> selected, pending;
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& [id, sensor] : sensors) {
            auto& p = progress[id];
            // Connected means: the sensor's state answers on one of the central's sub-slots.
            const auto state = VEX_FindSensor(id);
            const bool present = state && state->slotIndex() == slot && state->subSlotIndex() > 0;
            if (sensor.aborted && !sensor.connected) {
                // An aborted sensor is not taken as connected again; a new scan is required.
            } else {
                if (present && !sensor.connected) DebugOut("Wireless %i %s detected on its sub slot\n", slot + 1, id.c_str());
                sensor.connected = present;
            }
            p.subSlot = present ? state->subSlotIndex() : -1;
            if (present) p.inProgress = false;
            if (sensor.connected && sensor.requested && p.readOnlyCount > 0 &&
                IsReadOnlyAbortDue(p.readOnlyCount, static_cast<unsigned>(std::max(0L, secondsSince(p.readOnlySince))))) {
                abortEntry(sensor, kAbortReadOnly);
                sensor.connected = false;
                p.inProgress = false;
                DebugOut("Wireless %i sensor %s on subSlot %i is read only (central status 0x%.4x), another device owns "
                         "it: set to ABORTED\n",
                         slot + 1, id.c_str(), p.subSlot + 1, statusWord);
            }
            if (sensor.requested && !sensor.aborted && selection.size() < kSensorSubSlots) {
                selection.push_back(sensor.virtualIndex);
                selected.push_back(id);
                if (!sensor.connected && !p.inProgress) pending.push_back(id);
            }
            if (!p.inProgress || present) continue;
            if (now - p.requested < std::chrono::seconds(kWirelessConnectTimeoutSeconds)) continue;
            p.inProgress = false;
            if (p.retries == 0) {
                p.retries = 1;
                retryScanWanted = true;
                DebugOut("Wireless %i sensor %s connection timeout, retry %u with a new scan\n", slot + 1, id.c_str(), 1u);
            } else {
                abortEntry(sensor, kAbortOther);
                DebugOut("Wireless %i sensor %s connection timeout\n", slot + 1, id.c_str());
            }
        }
    }
    if (pending.empty()) rejectionPending = false;
    // No selection goes out while a retry scan is wanted or runs, nor before a central restart.
    if (retryScanWanted || retryScanActive || restartWanted) return;
    if (selection == transmitted) return;
    bool rejectedWhileScanning = false;
    if (!transmitSelection(selection, rejectedWhileScanning)) {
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
    Poco::ScopedWriteRWLock lock(listLock);
    for (const auto& id : selected) {
        auto& p = progress[id];
        if (sensors[id].connected || p.inProgress) continue;
        p.inProgress = true;
        p.requested = now;
    }
}
