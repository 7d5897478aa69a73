#include "VEX_Comm/VEX_Comm.h"

#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/DebugOut.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/WirelessState.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <Poco/RWLock.h>

#include <cctype>
#include <chrono>
#include <iostream>

namespace {

Poco::RWLock sensorTableLock;
std::map<std::string, std::shared_ptr<VEX_SENSOR_STATE>> sensorTable;
Poco::RWLock centralTableLock;
std::map<std::string, std::shared_ptr<VEX_WIRELESS_STATE>> centralTable;
std::mutex identityMutex;

constexpr const char* kMinimumFirmwareText = "0.55.1";

void eraseSensor(const std::string& id) {
    Poco::ScopedWriteRWLock lock(sensorTableLock);
    sensorTable.erase(id);
}

bool registerSensor(const std::string& id, const std::shared_ptr<VEX_SENSOR_STATE>& state) {
    Poco::ScopedWriteRWLock lock(sensorTableLock);
    return sensorTable.emplace(id, state).second;
}

std::mutex monitorMutex;
SlotMonitor slotMonitor = _monitorSlot;

// A monitor task must never take the process or its port down: whatever escapes is logged
// and the monitor ends as if stopped.
void runMonitorGuarded(Poco::Event* stopEvent, int port, int slot, int subSlot) {
    SlotMonitor monitor;
    {
        std::lock_guard<std::mutex> lock(monitorMutex);
        monitor = slotMonitor;
    }
    try {
        monitor(stopEvent, port, slot, subSlot);
    } catch (const std::exception& e) {
        DebugOut("_monitorSlot %i:%i failed: %s\n", slot + 1, subSlot + 1, e.what());
    } catch (...) {
        DebugOut("_monitorSlot %i:%i failed with an unknown exception\n", slot + 1, subSlot + 1);
    }
}

}  // namespace

void SetSlotMonitor(SlotMonitor monitor) {
    std::lock_guard<std::mutex> lock(monitorMutex);
    slotMonitor = monitor ? std::move(monitor) : SlotMonitor(_monitorSlot);
}

void VEX_PORT_INIT_RESULT::ReportFirmwareCheck() const {
    if (!firmwareRefused) return;
    TpnLogger::getInstance().error("VEX-Adapter " + std::to_string(port + 1) + " port not started: firmware " +
                                   (firmwareVersion.empty() ? std::string("unknown") : firmwareVersion) +
                                   " does not meet the required minimum " + kMinimumFirmwareText);
}

VEX_Comm& VEX_Comm::instance() {
    static VEX_Comm comm;
    return comm;
}

VEX_PORT_ENTRY* VEX_Comm::entry(int port) {
    std::lock_guard<std::mutex> lock(tableMutex);
    const auto it = entries.find(port);
    return it == entries.end() ? nullptr : it->second.get();
}

std::vector<int> VEX_Comm::Ports() {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::vector<int> ports;
    for (const auto& [port, e] : entries) ports.push_back(port);
    return ports;
}

std::vector<VEX_PORT_INIT_RESULT> VEX_Comm::Init(const std::vector<int>& ports) {
    std::vector<VEX_PORT_INIT_RESULT> results;
    if (ports.empty()) return results;
    {
        std::lock_guard<std::mutex> lock(tableMutex);
        for (int port : ports)
            if (!entries.count(port)) entries.emplace(port, std::make_unique<VEX_PORT_ENTRY>());
    }
    std::vector<std::future<VEX_PORT_INIT_RESULT>> starts;
    for (int port : ports) starts.push_back(std::async(std::launch::async, [this, port] { return InitPort(port); }));
    for (auto& start : starts) results.push_back(start.get());
    return results;
}

VEX_PORT_INIT_RESULT VEX_Comm::InitPort(int port) {
    VEX_PORT_INIT_RESULT result{port, false, {}};
    VEX_PORT_ENTRY* e = entry(port);
    if (!e) {
        std::cerr << "Init: unknown port " << port << "\n";
        return result;
    }
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        if (e->state != PORT_IDLE) {
            std::cerr << "Port " << port << " invalid state\n";
            return result;
        }
        e->state = PORT_STARTING;
    }
    std::string reply;
    Send(kRequestAdapterVersion, reply, port, true);
    AdapterVersion version;
    const bool parsed = ParseAdapterVersion(reply, version);
    const bool accepted = parsed && IsAdapterVersionAccepted(version);
    if (accepted) {
        std::string ignored;
        Send(kRequestAdapterStart, ignored, port, false);
    }
    std::lock_guard<std::mutex> lock(e->mutex);
    if (e->state != PORT_STARTING) {
        e->state = PORT_IDLE;
        return result;
    }
    if (!accepted) {
        e->state = PORT_IDLE;
        result.firmwareRefused = true;
        if (parsed) result.firmwareVersion = version.text;
        DebugOut("Port %i: adapter firmware %s refused (minimum %i.%i.%i)\n", port + 1,
                 parsed ? version.text.c_str() : "unknown", 0, 55, 1);
        return result;
    }
    e->stopEvent = std::make_shared<Poco::Event>(Poco::Event::EVENT_MANUALRESET);
    Poco::Event* stop = e->stopEvent.get();
    for (int slot : {2 * port, 2 * port + 1})
        e->monitorTasks.push_back(std::async(std::launch::async, runMonitorGuarded, stop, port, slot, 0));
    e->state = PORT_RUNNING;
    return result;
}

void VEX_Comm::DeinitPort(int port) {
    VEX_PORT_ENTRY* e = entry(port);
    if (!e) {
        std::cerr << "Deinit: unknown port " << port << "\n";
        return;
    }
    std::vector<std::future<void>> tasks;
    std::shared_ptr<Poco::Event> stop;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        if (e->state == PORT_STARTING) {
            e->state = PORT_START_CANCELLED;
            return;
        }
        if (e->state != PORT_RUNNING) {
            std::cerr << "Deinit: port " << port << " invalid state\n";
            return;
        }
        e->state = PORT_STOPPING;
        tasks = std::move(e->monitorTasks);
        e->monitorTasks.clear();
        stop = std::move(e->stopEvent);
    }
    stop->set();
    // The tasks catch their own failures, so the port always comes back to idle.
    for (auto& task : tasks) task.wait();
    std::lock_guard<std::mutex> lock(e->mutex);
    e->state = PORT_IDLE;
}

void VEX_Comm::DeinitAll() {
    for (int port : Ports()) DeinitPort(port);
    {
        Poco::ScopedWriteRWLock lock(sensorTableLock);
        sensorTable.clear();
    }
    Poco::ScopedWriteRWLock lock(centralTableLock);
    centralTable.clear();
}

bool VEX_Comm::IsStopped(int port) {
    VEX_PORT_ENTRY* e = entry(port);
    if (!e) {
        std::cerr << "IsStopped: unknown port " << port << "\n";
        return true;
    }
    std::lock_guard<std::mutex> lock(e->mutex);
    return e->state != PORT_STARTING && e->state != PORT_RUNNING;
}

std::recursive_mutex& PortRequestMutex(int port) {
    static std::recursive_mutex mutexes[2];
    return mutexes[port == 1 ? 1 : 0];
}

std::string RenumberForPort(const std::string& text, int port, bool toAdapter) {
    if (port != 1) return text;
    const auto hash = text.find('#');
    if (hash == std::string::npos || hash > 6 || hash + 1 >= text.size()) return text;
    const char digit = text[hash + 1];
    if (!std::isdigit(static_cast<unsigned char>(digit))) return text;
    if (hash + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[hash + 2]))) return text;
    std::string copy = text;
    if (toAdapter) {
        if (digit == '3') copy[hash + 1] = '1';
        else if (digit == '4') copy[hash + 1] = '2';
    } else {
        if (digit == '1') copy[hash + 1] = '3';
        else if (digit == '2') copy[hash + 1] = '4';
    }
    return copy;
}

bool Send(const std::string& request, std::string& reply, int port, bool trace) {
    if (port > 1 || port < 0) {
        DebugOut("Send: %i (port is invalid) %s", port + 1, request.c_str());
        return false;
    }
    const bool traceSwitch = TraceSwitch();  // read once, at the first valid call
    if (!trace) trace = traceSwitch;
    std::lock_guard<std::recursive_mutex> lock(PortRequestMutex(port));
    if (VEX_Comm::instance().IsStopped(port)) {
        DebugOut("Send: %i (port is stopped) %s\n", port + 1, request.c_str());
        return false;
    }
    const std::string wire = RenumberForPort(request, port, true);
    TraceComm(port, trace, request, true);
    if (!WriteCommand(port, wire.c_str())) {
        TraceComm(port, trace, "No response(send command failed)", false);
        return false;
    }
    std::string answer = ReadReplyWithTimeout(port, 5000);
    if (answer.empty()) {
        TraceComm(port, trace, "No response(timeout)", false);
        return false;
    }
    answer = RenumberForPort(answer.substr(0, answer.find('\0')), port, false);
    TraceComm(port, trace, answer, false);
    reply = answer;
    return true;
}

std::vector<VEX_PORT_INIT_RESULT> VEX_Init(const std::vector<int>& ports) { return VEX_Comm::instance().Init(ports); }
void VEX_DeinitAll() { VEX_Comm::instance().DeinitAll(); }
void VEX_DeinitPort(int port) { VEX_Comm::instance().DeinitPort(port); }
VEX_PORT_INIT_RESULT VEX_InitPort(int port) { return VEX_Comm::instance().InitPort(port); }

std::shared_ptr<VEX_SENSOR_STATE> VEX_FindSensor(const std::string& id) {
    Poco::ScopedReadRWLock lock(sensorTableLock);
    const auto it = sensorTable.find(id);
    return it == sensorTable.end() ? nullptr : it->second;
}

void VEX_GetSensorIds(std::vector<std::string>& ids) {
    ids.clear();
    Poco::ScopedReadRWLock lock(sensorTableLock);
    for (const auto& [id, state] : sensorTable) ids.push_back(id);
}

std::shared_ptr<VEX_WIRELESS_STATE> VEX_FindCentral(const std::string& id) {
    Poco::ScopedReadRWLock lock(centralTableLock);
    const auto it = centralTable.find(id);
    return it == centralTable.end() ? nullptr : it->second;
}

void VEX_GetCentralIds(std::vector<std::string>& ids) {
    ids.clear();
    Poco::ScopedReadRWLock lock(centralTableLock);
    for (const auto& [id, state] : centralTable) ids.push_back(id);
}

std::vector<std::shared_ptr<VEX_WIRELESS_STATE>> VEX_GetCentralsOnPort(int port) {
    std::vector<std::shared_ptr<VEX_WIRELESS_STATE>> result;
    Poco::ScopedReadRWLock lock(centralTableLock);
    for (const auto& [id, central] : centralTable)
        if (central->portIndex() == port) result.push_back(central);
    return result;
}

std::map<std::string, std::shared_ptr<VEX_WIRELESS_STATE>> VEX_CentralTableSnapshot() {
    Poco::ScopedReadRWLock lock(centralTableLock);
    return centralTable;
}

bool VEX_RegisterCentral(const std::string& id, const std::shared_ptr<VEX_WIRELESS_STATE>& central) {
    Poco::ScopedWriteRWLock lock(centralTableLock);
    return centralTable.emplace(id, central).second;
}

void VEX_UnregisterCentral(const std::string& id) {
    Poco::ScopedWriteRWLock lock(centralTableLock);
    centralTable.erase(id);
}

void VEX_WithCentralTable(
    const std::function<void(const std::map<std::string, std::shared_ptr<VEX_WIRELESS_STATE>>&)>& f) {
    Poco::ScopedReadRWLock lock(centralTableLock);
    f(centralTable);
}

namespace {

bool stopRequested(Poco::Event* stopEvent, long milliseconds) { return stopEvent->tryWait(milliseconds); }

void runCentral(Poco::Event* stopEvent, int port, int slot, int subSlot, const SensorIdentity& identity) {
    auto central = std::make_shared<VEX_WIRELESS_STATE>();
    central->setIdentity(identity);
    central->setPlace(port, slot, subSlot);
    if (!VEX_GetCentralsOnPort(port).empty()) {
        central->waitForDisconnect(stopEvent);
        return;
    }
    // A second central under a known identifier is not run: like the wired twin, it is dropped.
    if (!VEX_RegisterCentral(identity.identifier, central)) {
        DebugOut("_monitorSlot %i:%i %s is already known!!!\n", slot + 1, subSlot + 1, "wireless central");
        return;
    }
    central->lifecycle(stopEvent);
    VEX_UnregisterCentral(identity.identifier);
}

void runSensor(Poco::Event* stopEvent, int port, int slot, int subSlot, int deviceClass, bool partial) {
    auto state = std::make_shared<VEX_SENSOR_STATE>(port, slot, subSlot, deviceClass);
    bool ok = false;
    if (partial) {
        auto placeholder = std::make_shared<VEX_SENSOR_DUMMY_IMPL>(port, slot, subSlot);
        const std::string placeholderId = placeholder->identifier();
        registerSensor(placeholderId, placeholder);
        ok = state->init(stopEvent);
        eraseSensor(placeholderId);
    } else {
        ok = state->init(stopEvent);
    }
    if (!ok) {
        if (state->adapterBusySeen()) DebugOut("_monitorSlot %i:%i init deferred (adapter busy), will retry\n", slot + 1, subSlot + 1);
        else if (state->noValidMeasurement())
            DebugOut("_monitorSlot %i:%i init deferred (no valid measurement yet), will retry\n", slot + 1, subSlot + 1);
        else DebugOut("failed to init!!!");
        return;
    }
    const std::string id = state->identifier();
    if (!registerSensor(id, state)) {
        DebugOut("_monitorSlot %i:%i %s is already known!!!\n", slot + 1, subSlot + 1, "sensor");
        return;
    }
    state->lifecycle(stopEvent);
    eraseSensor(id);
}

}  // namespace

void _monitorSlot(Poco::Event* stopEvent, int port, int slot, int subSlot) {
    const std::string request = RequestIdentity(slot, subSlot);
    DebugOut("_monitorSlot %i:%i started\n", slot + 1, subSlot + 1);
    for (;;) {
        SensorIdentity identity;
        std::string reply;
        bool parsed = false;
        {
            std::lock_guard<std::mutex> lock(identityMutex);
            Send(request, reply, port, false);
            parsed = ParseIdentityReply(slot, subSlot, reply, identity);
        }
        if (!parsed || identity.disconnected) {
            if (reply != "?\r\n") DebugOut("_monitorSlot %i:%i invalid response %s\n", slot + 1, subSlot + 1, reply.c_str());
        } else {
            const auto detected = std::chrono::steady_clock::now();
            const bool partial = identity.pendingClass >= 0;
            const int deviceClass = partial ? identity.pendingClass : (identity.deviceCode >> 12);
            if (deviceClass == 15) {
                DebugOut("_monitorSlot %i:%i %s (SW-Ver %s) detected\n", slot + 1, subSlot + 1, "wireless central",
                         identity.swVersion.c_str());
                if (partial) DebugOut("_monitorSlot %i:%i wireless not fully init yet\n", slot + 1, subSlot + 1);
                else runCentral(stopEvent, port, slot, subSlot, identity);
                DebugOut("_monitorSlot %i:%i is running again\n", slot + 1, subSlot + 1);
            } else {
                DebugOut("_monitorSlot %i:%i %s (SW-Ver %s) detected\n", slot + 1, subSlot + 1, "sensor",
                         identity.swVersion.c_str());
                runSensor(stopEvent, port, slot, subSlot, deviceClass, partial);
                DebugOut("_monitorSlot %i:%i is running again\n", slot + 1, subSlot + 1);
                if (std::chrono::steady_clock::now() - detected < std::chrono::seconds(5) &&
                    stopRequested(stopEvent, 5000))
                    break;
            }
        }
        if (stopRequested(stopEvent, 1000)) break;
    }
    DebugOut("_monitorSlot %i:%i ended\n", slot + 1, subSlot + 1);
}
