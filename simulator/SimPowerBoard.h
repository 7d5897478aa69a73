#pragma once

#include "InterModuleFrame.h"
#include "korvane_inter_lab_comm.pb.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::sim {

// The power and base board's application: answers inter-module request frames.
//
// Settings: version=<a.b.c> serial=<first>:<second> current=<n>[:<n>...] (the readings of
// BULP_READ_CURRENT, cycled) timers=<short>:<long>:<start>:<resetRequest>:<resetDelay>
// timersFixed=0|1 (timer writes are acknowledged but not stored).
class SimPowerBoard {
public:
    struct Answer {
        intermodule::Bytes payload;
        bool enterBootloader = false;
    };

    SimPowerBoard();

    std::optional<bool> setValue(const std::string& key, const std::string& value, std::string& error);
    Answer handle(const intermodule::Frame& request);
    // A busy board's answer to the command.
    static intermodule::Bytes busy(uint16_t command);
    // The version the application reports from now on, as "vX.Y.Z" or "X.Y.Z".
    bool setVersion(const std::string& text);

private:
    TrmSoftwareVersion version;
    TrmSerialNumber serialNumber;
    TrmManufacturingInfo manufacturing;
    TrmBULPSetTimerValues timers;
    bool alwaysOn = false;
    bool timersFixed = false;
    std::vector<uint64_t> currents{42};
    std::size_t nextCurrent = 0;
};

}  // namespace korvane::sim
