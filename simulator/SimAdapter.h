#pragma once

#include "SimScenario.h"
#include "SimSensorMemory.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimCalibrationSteps.h"

namespace korvane::sim {

// One simulated sensor adapter with its two slots. It answers every request line with one
// reply line (or, while a fault or a power cycle keeps it silent, with nothing).
class SimAdapter {
public:
    SimAdapter(char letter, const Scenario& scenario);

    char letter() const { return name; }
    int hubPort() const { return name == 'A' ? 3 : 4; }

    // The reply to one request line (CR LF included); empty optional = no answer.
    std::optional<std::string> handle(const std::string& line, double now);

    // Power cycle through the hub: off for offSeconds, then the adapter starts afresh.
    void powerCycle(double now, double offSeconds = 1.0);
    bool powered(double now) const;
    // Text of a hub status query in the form the hub tool prints.
    std::string hubStatus(double now) const;

    unsigned requestsSeen() const { return requests; }

    // Control "sensor <slot> <settings>": changes the reading course of the wired sensor in
    // slot 1 or 2 from now on, or fits an optical oxygen sensor a new cap; "ok" or
    // "error: ..." with a line end.
    std::string setSensorCourse(int slotNumber, const std::string& settings, double now);

private:
    struct Slot {
        std::optional<SensorSpec> sensor;
        bool released = false;
        bool scanning = false;
        std::optional<SensorSpec> wireless[3];  // sensors connected on sub-slots 2..4
        int measured[3] = {0, 0, 0};            // measurement replies of those sensors
        int selected[3] = {0, 0, 0};            // their scan-list indexes (0 = sub-slot free)
        // Until this simulator time the sensor answers A.9006 and nothing else.
        double identityOnlyUntil[3] = {0, 0, 0};
        SimCalibrationSteps steps;  // calibration steps of the wired sensor
        // An optical oxygen sensor's cap set by the control, fitted at its next request; the
        // sensor then reports a new cap (status bit 1) until it is restarted, and after the
        // restart its identity is not fully read until capRestartedUntil.
        std::optional<std::pair<std::string, float>> capToFit;
        bool capRestartDue = false;
        double capRestartedUntil = -1;
    };
    struct ActiveFault {
        Fault fault;
        int remaining = 0;
    };

    std::string reply(const std::string& line, double now);
    std::string sensorReply(int slotNumber, int subSlotNumber, const std::string& code, const std::string& args,
                            const std::string& address, double now);
    std::string wiredReply(const SensorSpec& spec, int slotNumber, const std::string& code, const std::string& args,
                           const std::string& address, double now);
    std::string centralReply(Slot& slot, int slotNumber, int subSlotNumber, const std::string& code,
                             const std::string& args, const std::string& address, double now);
    bool takeCountedFault(const char* type, int slotNumber);
    // A counted fault; gives its duration (0 when it has none).
    std::optional<double> takeCountedFaultDuration(const char* type, int slotNumber);
    // A counted fault of a central's sensor sub-slot (1 to 3).
    bool takeSubSlotFault(const char* type, int slotNumber, int subSlot);
    uint16_t centralStatusWord(Slot& slot, int slotNumber);
    bool silentAt(double now) const;
    bool partialIdentityAt(double now, int slotNumber) const;
    // Fits a cap set by the control; the status bits of a measurement reply then carry the new cap.
    void fitPendingCap(Slot& slot, SimSensorMemory& memory, int slotNumber);
    void startFaults(double now);

    char name;
    std::string firmware;
    Slot slots[2];
    std::vector<Fault> pending;      // faults not yet started
    std::vector<ActiveFault> active;  // counted faults in force
    double offUntil = -1;
    int lostCycles = 0;   // power cycles after which the adapter stays away
    bool lost = false;
    unsigned requests = 0;
    std::map<std::string, SimSensorMemory> memories;  // by reply address and serial
    bool aliasWriteOpen = false;
};

// Device code, class and model of a sensor kind.
struct KindInfo {
    uint16_t deviceCode;
    int deviceClass;
    const char* model;
};
KindInfo InfoOfKind(const std::string& kind);
// A wireless sensor of a central's list ("MODEL,SERIAL,DDDD") as a sensor of its kind.
bool WirelessSensorSpec(const std::string& entry, SensorSpec& spec, uint16_t& deviceCode, std::string& model);

}  // namespace korvane::sim
