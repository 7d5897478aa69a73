#include "VEX_Comm/WirelessOperations.h"

#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/VEX_Comm.h"

#include <future>
#include <map>
#include <memory>

namespace {

using CentralPtr = std::shared_ptr<VEX_WIRELESS_STATE>;
using Table = std::map<std::string, CentralPtr>;
constexpr unsigned kCapacity = 3;

CentralPtr findOrReport(const std::string& centralId, const char* message) {
    auto central = VEX_FindCentral(centralId);
    if (!central) DebugOut("%s", message);
    return central;
}

struct Ranked {
    CentralPtr central;
    WirelessCentralCandidate candidate;
};

std::vector<Ranked> rank(const Table& table, const std::string& sensorId) {
    std::vector<Ranked> records;
    for (const auto& [id, central] : table) {
        WirelessCentralCandidate c;
        c.slot = static_cast<uint32_t>(central->slotIndex());
        c.port = static_cast<uint32_t>(central->portIndex());
        VEX_WIRELESS_SENSOR_ENTRY entry;
        c.found = central->getSensorInfo(sensorId, entry);
        c.handling = c.found && (entry.connected || (entry.requested && !entry.aborted));
        c.listed = c.found && !entry.aborted;
        c.assigned = central->desiredSensorCount();
        c.known = central->knownSensorCount();
        c.limit = kCapacity;
        for (const auto& [otherId, other] : table)
            if (other->portIndex() == central->portIndex() && other->desiredSensorCount() > 0) c.portUsed = true;
        records.push_back({central, c});
    }
    return records;
}

void stopOthers(const Table& table, const CentralPtr& chosen) {
    for (const auto& [id, central] : table)
        if (central != chosen && id != chosen->identifier()) central->requestStopScan();
}

template <class Operation>
bool runOnCentrals(const std::vector<CentralPtr>& centrals, Operation operation) {
    std::vector<std::future<bool>> tasks;
    for (const auto& central : centrals) tasks.push_back(std::async(std::launch::async, operation, central));
    bool any = false;
    for (auto& task : tasks) any = task.get() || any;
    return any;
}

}  // namespace

bool WIRELESS_GetSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry) {
    bool found = false;
    VEX_WithCentralTable([&](const Table& table) {
        if (table.empty()) {
            DebugOut("WIRELESS_GetSensorInfo no central connected\n");
            return;
        }
        for (const auto& [id, central] : table) {
            VEX_WIRELESS_SENSOR_ENTRY e;
            if (central->getSensorInfo(sensorId, e) && (e.aborted || e.connected || e.requested)) {
                entry = e;
                found = true;
                return;
            }
        }
        for (const auto& [id, central] : table)
            if (central->getSensorInfo(sensorId, entry)) {
                found = true;
                return;
            }
    });
    return found;
}

bool WIRELESS_GetSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry, const std::string& centralId) {
    const auto central = VEX_FindCentral(centralId);
    return central && central->getSensorInfo(sensorId, entry);
}

bool WIRELESS_GetAdapterInfo(const std::string& centralId, VEX_SENSOR_IDENTITY& identity) {
    const auto central = findOrReport(centralId, "WIRELESS_GetAdapterInfo no central connected\n");
    if (!central) return false;
    identity = central->identity();
    return true;
}

bool WIRELESS_StartScan() {
    std::vector<CentralPtr> centrals;
    VEX_WithCentralTable([&](const Table& table) {
        for (const auto& [id, central] : table) centrals.push_back(central);
    });
    if (centrals.empty()) {
        DebugOut("WIRELESS_StartScan no central connected\n");
        return false;
    }
    return runOnCentrals(centrals, [](const CentralPtr& c) { return c->requestStartScan(); });
}

bool WIRELESS_StartScan(const std::string& centralId) {
    const auto central = findOrReport(centralId, "WIRELESS_StartScan no central connected\n");
    return central && central->requestStartScan();
}

bool WIRELESS_GetScanState(int& seconds, const std::string& centralId) {
    seconds = -1;
    const auto central = findOrReport(centralId, "WIRELESS_StartScan no central connected\n");
    return central && central->getScanStatus(seconds);
}

bool WIRELESS_GetScanState(int& seconds) {
    std::vector<std::string> ids;
    VEX_GetCentralIds(ids);
    seconds = -1;
    if (ids.empty()) return false;
    bool any = false;
    for (const auto& id : ids) {
        int s = -1;
        any = WIRELESS_GetScanState(s, id) || any;
        seconds = std::max(seconds, s);
    }
    return any;
}

bool WIRELESS_ConnectSensor(const std::string& sensorId, const std::string& centralId) {
    const auto central = findOrReport(centralId, "WIRELESS_ConnectSensor no central connected\n");
    return central && central->requestConnection(sensorId, true);
}

bool WIRELESS_ConnectSensor(const std::string& sensorId) {
    bool result = false;
    VEX_WithCentralTable([&](const Table& table) {
        if (table.empty()) {
            DebugOut("WIRELESS_ConnectSensor no central connected\n");
            return;
        }
        const auto records = rank(table, sensorId);
        const Ranked* best = nullptr;
        for (const auto& r : records)
            if (r.candidate.handling) {
                best = &r;
                break;
            }
        if (!best) {
            best = &records.front();
            for (std::size_t i = 1; i < records.size(); ++i)
                if (isWorseCandidate(best->candidate, records[i].candidate)) best = &records[i];
        }
        bool direct = true;
        bool anySelectable = false;
        for (const auto& r : records) anySelectable = anySelectable || r.candidate.listed;
        if (anySelectable) {
            direct = false;
            for (const auto& r : records)
                if (r.candidate.handling || r.candidate.canConnect()) {
                    direct = true;
                    break;
                }
        }
        const Ranked* waiting = nullptr;
        if (!direct) {
            for (const auto& r : records)
                if (!r.candidate.found && r.candidate.assigned < r.candidate.limit &&
                    (!waiting || r.candidate.assigned < waiting->candidate.assigned ||
                     (r.candidate.assigned == waiting->candidate.assigned && r.candidate.slot < waiting->candidate.slot)))
                    waiting = &r;
        }
        if (!waiting) {
            DebugOut(best->candidate.handling ? "WIRELESS_ConnectSensor: %s stays at %i, which already handles it\n"
                                    : "WIRELESS_ConnectSensor: %s goes to best suited adapter %i\n",
                     sensorId.c_str(), static_cast<int>(best->candidate.slot) + 1);
            if (!best->central->requestConnection(sensorId, true)) return;
            stopOthers(table, best->central);
            result = true;
            return;
        }
        VEX_WIRELESS_SENSOR_ENTRY entry;
        for (const auto& r : records)
            if (r.candidate.found && r.central->getSensorInfo(sensorId, entry)) break;
        DebugOut("WIRELESS_ConnectSensor: %s is listed only by full centrals, waits at adapter %i\n", sensorId.c_str(),
                 static_cast<int>(waiting->candidate.slot) + 1);
        if (!waiting->central->awaitSensor(sensorId, entry) && !waiting->central->requestConnection(sensorId, true)) return;
        stopOthers(table, waiting->central);
        result = true;
    });
    return result;
}

bool WIRELESS_DisconnectSensor(const std::string& sensorId, const std::string& centralId) {
    const auto central = findOrReport(centralId, "WIRELESS_DisconnectSensor no central connected\n");
    return central && central->requestConnection(sensorId, false);
}

bool WIRELESS_DisconnectSensor(const std::string& sensorId) {
    std::vector<CentralPtr> centrals;
    VEX_WithCentralTable([&](const Table& table) {
        for (const auto& [id, central] : table) {
            VEX_WIRELESS_SENSOR_ENTRY entry;
            if (central->getSensorInfo(sensorId, entry) && entry.requested) centrals.push_back(central);
        }
    });
    if (centrals.empty()) {
        DebugOut("WIRELESS_DisconnectSensor sensor not connected\n");
        return false;
    }
    const std::string id = sensorId;
    return runOnCentrals(centrals, [id](const CentralPtr& c) { return c->requestConnection(id, false); });
}

bool WIRELESS_GetKnownSensors(std::vector<std::string>& ids, const std::string& centralId) {
    const auto central = findOrReport(centralId, "WIRELESS_GetKnownSensors no central connected\n");
    if (!central) return false;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> known;
    central->collectKnownSensors(known, true);
    for (const auto& [id, entry] : known) ids.push_back(id);
    return true;
}

bool WIRELESS_GetKnownSensors(std::vector<std::string>& ids) {
    bool any = false;
    VEX_WithCentralTable([&](const Table& table) {
        if (table.empty()) return;
        std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> known;
        for (const auto& [id, central] : table) central->collectKnownSensors(known, false);
        for (const auto& [id, entry] : known) ids.push_back(id);
        any = true;
    });
    return any;
}

bool isWorseCandidate(const WirelessCentralCandidate& a, const WirelessCentralCandidate& b) {
    const int as = static_cast<int>(a.slot) + 1, bs = static_cast<int>(b.slot) + 1;
    const int aSlot = static_cast<int>(a.slot), bSlot = static_cast<int>(b.slot);
    if (a.handling) {
        DebugOut("WIRELESS_ConnectSensor: %i better than %i (handling)\n", as, bs);
        return false;
    }
    if (a.listed && b.canConnect()) {
        if (!a.canConnect()) {
            DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (cannot connect)\n", as, bs);
            return true;
        }
        if (a.assigned > b.assigned) {
            DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (can connect, assigned %u > %u)\n", as, bs, a.assigned, b.assigned);
            return true;
        }
        if (a.assigned < b.assigned) {
            DebugOut("WIRELESS_ConnectSensor: %i better than %i (can connect, assigned %u < %u)\n", as, bs, a.assigned, b.assigned);
            return false;
        }
        if (a.known > b.known) {
            DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (can connect, known %u > %u)\n", as, bs, a.known, b.known);
            return true;
        }
        if (a.known < b.known) {
            DebugOut("WIRELESS_ConnectSensor: %i better than %i (can connect, known %u < %u)\n", as, bs, a.known, b.known);
            return false;
        }
        if (a.port != b.port && a.portUsed && !b.portUsed) {
            DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (port %i already used)\n", as, bs, static_cast<int>(a.port));
            return true;
        }
        if (a.port != b.port && !a.portUsed && b.portUsed) {
            DebugOut("WIRELESS_ConnectSensor: %i better than %i (port %i not used yet)\n", as, bs, static_cast<int>(a.port));
            return false;
        }
        if (aSlot > bSlot) {
            DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (both can connect, slot %i > %i)\n", as, bs, aSlot, bSlot);
            return true;
        }
        DebugOut("WIRELESS_ConnectSensor: %i better than %i (both can connect, slot %i < %i)\n", as, bs, aSlot, bSlot);
        return false;
    }
    if (a.listed && a.canConnect()) {
        DebugOut("WIRELESS_ConnectSensor: %i better than %i (can connect)\n", as, bs);
        return false;
    }
    if (!a.listed && b.canConnect()) {
        DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (cannot connect)\n", as, bs);
        return true;
    }
    if (aSlot > bSlot) {
        DebugOut("WIRELESS_ConnectSensor: %i lesser than %i (both cannot connect, slot %i > %i)\n", as, bs, aSlot, bSlot);
        return true;
    }
    DebugOut("WIRELESS_ConnectSensor: %i better than %i (both cannot connect, slot %i < %i)\n", as, bs, aSlot, bSlot);
    return false;
}
