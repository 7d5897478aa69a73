#include "VEX_Comm/WirelessState.h"

#include "AdapterRequests.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"
#include "WirelessReplies.h"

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

void VEX_WIRELESS_STATE::readScanList() {
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> found;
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
        found[sensor.id] = sensor;
    }
    Poco::ScopedWriteRWLock lock(listLock);
    for (auto& [id, sensor] : found) {
        const auto old = sensors.find(id);
        if (old != sensors.end()) {
            sensor.requested = old->second.requested;
            sensor.connected = old->second.connected;
            sensor.aborted = old->second.aborted;
        }
        sensors[id] = sensor;
    }
}

void VEX_WIRELESS_STATE::lifecycle(Poco::Event* stopEvent) {
    DebugOut("Wireless %i lifecycle started\n", slot + 1);
    std::string reply;
    exchange(RequestConnectSelection(slot, 0, {}), reply);  // release every sub-slot
    startSubSlotMonitors();
    int missing = 0;
    while (!stopEvent->tryWait(500)) {
        if (!present()) {
            if (++missing > 2) break;
            continue;
        }
        missing = 0;
        CentralStatus status;
        if (exchange(RequestMeasurement(slot, 0), reply)) ParseCentralStatusReply(slot, 0, reply, status);
        if (scanRequested.exchange(false) && exchange(RequestStartScan(slot, 0), reply) && IsAckReply(reply)) {
            scanRunning = true;
            Poco::ScopedWriteRWLock lock(listLock);
            scanStarted = std::chrono::steady_clock::now();
            scanEverStarted = true;
        }
        if (stopScanRequested.exchange(false) && scanRunning) {
            exchange(RequestStopScan(slot, 0), reply);
            scanRunning = false;
        }
        if (scanRunning) readScanList();
        followConnections();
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
        if (sensor.connected || (sensor.requested && !sensor.aborted)) ++count;
    return count;
}

unsigned VEX_WIRELESS_STATE::knownSensorCount() const {
    Poco::ScopedReadRWLock lock(listLock);
    return static_cast<unsigned>(sensors.size());
}

bool VEX_WIRELESS_STATE::requestStartScan() {
    scanRequested = true;
    return true;
}

void VEX_WIRELESS_STATE::requestStopScan() { stopScanRequested = true; }

bool VEX_WIRELESS_STATE::requestConnection(const std::string& sensorId, bool connect) {
    Poco::ScopedWriteRWLock lock(listLock);
    const auto it = sensors.find(sensorId);
    if (it == sensors.end()) return false;
    it->second.requested = connect;
    it->second.aborted = false;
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
                                                     std::chrono::steady_clock::now() - scanStarted)
                                                     .count())
                              : -1;
    return scanRunning || scanRequested;
}

void VEX_WIRELESS_STATE::setSensorList(const std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY>& list) {
    Poco::ScopedWriteRWLock lock(listLock);
    sensors = list;
}
