#pragma once

#include <Poco/Event.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <map>
#include <string>
#include <vector>

class VEX_SENSOR_STATE;
class VEX_WIRELESS_STATE;

enum VEX_PORT_STATE {
    PORT_IDLE = 0,
    PORT_STARTING = 1,
    PORT_RUNNING = 2,
    PORT_STOPPING = 3,
    PORT_START_CANCELLED = 4,
};

struct VEX_PORT_ENTRY {
    std::mutex mutex;
    std::vector<std::future<void>> monitorTasks;
    std::shared_ptr<Poco::Event> stopEvent;
    int state = PORT_IDLE;
};

struct VEX_PORT_INIT_RESULT {
    int port = 0;
    bool firmwareRefused = false;
    std::string firmwareVersion;

    // Logs the refusal of a port whose adapter firmware is too old; nothing otherwise.
    void ReportFirmwareCheck() const;
};

// The port layer: start and stop of the adapter ports and their slot monitors.
//
// Threads. The sensor manager's start-up, its reset handler and the port watcher call Init,
// InitPort, DeinitPort and DeinitAll from their own threads; each running port owns two monitor
// tasks (std::async, one per slot) that run until DeinitPort sets the port's stop event and
// waits for them. Send runs on the monitors and on HTTP handler threads.
// Ownership. The singleton owns its port entries for the process's life (never removed); an
// entry owns its monitor futures and stop event, which the monitors borrow until they end.
// Locks, outermost first: tableMutex (the map's shape, held only to find an entry); a port
// entry's mutex (its state; never held across Send or while waiting for the monitors); the
// port's request lock (PortRequestMutex, one whole exchange); the sensor and central tables'
// read-write locks, innermost.
class VEX_Comm {
public:
    static VEX_Comm& instance();

    std::vector<VEX_PORT_INIT_RESULT> Init(const std::vector<int>& ports);
    VEX_PORT_INIT_RESULT InitPort(int port);
    void DeinitPort(int port);
    void DeinitAll();

    // False for an unknown port or one that is neither starting nor running.
    bool IsStopped(int port);
    std::vector<int> Ports();

private:
    VEX_PORT_ENTRY* entry(int port);
    std::mutex tableMutex;  // guards the map's shape; entries are never removed
    std::map<int, std::unique_ptr<VEX_PORT_ENTRY>> entries;
};

// One request and its reply on an adapter port (0 or 1); true when a reply arrived.
bool Send(const std::string& request, std::string& reply, int port, bool trace);
// The per-port request lock held for a whole exchange; recursive.
std::recursive_mutex& PortRequestMutex(int port);

// Slot renumbering of the adapter on UART B ("#3"/"#4" <-> "#1"/"#2").
std::string RenumberForPort(const std::string& text, int port, bool toAdapter);

std::vector<VEX_PORT_INIT_RESULT> VEX_Init(const std::vector<int>& ports);
void VEX_DeinitAll();
void VEX_DeinitPort(int port);
VEX_PORT_INIT_RESULT VEX_InitPort(int port);

void _monitorSlot(Poco::Event* stopEvent, int port, int slot, int subSlot);
// The body the port's monitor tasks run; _monitorSlot unless a test puts another in place.
using SlotMonitor = std::function<void(Poco::Event*, int, int, int)>;
void SetSlotMonitor(SlotMonitor monitor);

std::shared_ptr<VEX_SENSOR_STATE> VEX_FindSensor(const std::string& id);
void VEX_GetSensorIds(std::vector<std::string>& ids);
std::shared_ptr<VEX_WIRELESS_STATE> VEX_FindCentral(const std::string& id);
void VEX_GetCentralIds(std::vector<std::string>& ids);
std::vector<std::shared_ptr<VEX_WIRELESS_STATE>> VEX_GetCentralsOnPort(int port);
std::map<std::string, std::shared_ptr<VEX_WIRELESS_STATE>> VEX_CentralTableSnapshot();
// Registration as the slot monitor does it; false when the identifier is taken.
bool VEX_RegisterCentral(const std::string& id, const std::shared_ptr<VEX_WIRELESS_STATE>& central);
void VEX_UnregisterCentral(const std::string& id);
// Runs f under the central table's read lock, with the table.
void VEX_WithCentralTable(const std::function<void(const std::map<std::string, std::shared_ptr<VEX_WIRELESS_STATE>>&)>& f);
