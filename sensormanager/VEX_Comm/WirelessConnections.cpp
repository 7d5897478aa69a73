// Connect selections of a wireless central and their follow-up until the sensor answers.
#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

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

bool VEX_WIRELESS_STATE::transmitSelection(const std::vector<int>& selection) {
    std::string reply;
    if (scanRunning) {
        exchange(RequestStopScan(slot, 0), reply);
        scanRunning = false;
    }
    if (!exchange(RequestConnectSelection(slot, 0, selection), reply) || !IsAckReply(reply)) {
        DebugOut("Wireless %i selection rejected %s\n", slot + 1, reply.c_str());
        return false;
    }
    return true;
}

void VEX_WIRELESS_STATE::followConnections() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> selection;
    std::vector<std::string> selected;
    {
        Poco::ScopedWriteRWLock lock(listLock);
        for (auto& [id, sensor] : sensors) {
            auto& p = progress[id];
            // Connected means: the sensor's state answers on one of the central's sub-slots.
            const auto state = VEX_FindSensor(id);
            const bool present = state && state->slotIndex() == slot && state->subSlotIndex() > 0;
            if (present && !sensor.connected) DebugOut("Wireless %i %s detected on its sub slot\n", slot + 1, id.c_str());
            sensor.connected = present;
            if (present) p.inProgress = false;
            if (sensor.requested && !sensor.aborted && selection.size() < kSensorSubSlots) {
                selection.push_back(sensor.virtualIndex);
                selected.push_back(id);
            }
            if (!p.inProgress || present) continue;
            if (now - p.requested < std::chrono::seconds(kWirelessConnectTimeoutSeconds)) continue;
            if (p.retries == 0) {
                DebugOut("Wireless %i %s connect timeout, will retry\n", slot + 1, id.c_str());
                ++p.retries;
                p.inProgress = false;
                transmitted.clear();  // send the selection again
            } else {
                DebugOut("Wireless %i %s connect timeout, aborted\n", slot + 1, id.c_str());
                sensor.aborted = true;
                if (sensor.abortReason == 0) sensor.abortReason = 3;
                p.inProgress = false;
            }
        }
    }
    if (selection == transmitted) return;
    if (!transmitSelection(selection)) return;
    transmitted = selection;
    Poco::ScopedWriteRWLock lock(listLock);
    for (const auto& id : selected) {
        auto& p = progress[id];
        if (sensors[id].connected || p.inProgress) continue;
        p.inProgress = true;
        p.requested = now;
    }
}
