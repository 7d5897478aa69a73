#pragma once

#include "InterModuleFrame.h"
#include "korvane_inter_lab_comm.pb.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::sim {

// A simulated analog measuring board: answers every inter-module request frame with one reply
// frame, from a settable identity, configuration, calibration and reading, and with faults
// injected on demand.
//
// Settings are "key=value" pairs separated by commas:
//   mv=<mV> temp=<degC> measError=<TrmError>   the reading of the next polls
//   deviceType=<n> version=<major.minor.patch> serial=<first>:<second>
//   modes=<primary>:<temperature>              the stored configuration's channel modes
//   fault=none|silence|late|crc [count=<n>] [delay=<ms>] [command=<code>]
//     silence: no reply; late: the reply after delay ms (default 350); crc: a damaged CRC.
//     count requests are affected (default 1, -1 until the next fault setting); command
//     limits the fault to one command code.
class SimAnalogBoard {
public:
    struct Reply {
        intermodule::Bytes bytes;
        double delaySeconds = 0;
    };

    SimAnalogBoard();

    bool configure(const std::string& settings, std::string& error);
    // The reply to one request frame; empty optional = no answer.
    std::optional<Reply> handle(const intermodule::Frame& request);
    // Command codes received so far, comma separated.
    std::string history() const;

private:
    struct Fault {
        std::string type = "none";
        int remaining = 0;
        int delayMs = 350;
        int command = 0;
    };

    intermodule::Bytes answer(const intermodule::Frame& request);
    TrmGetMeasurementVals measurement() const;
    bool setValue(const std::string& key, const std::string& value, Fault& fault, std::string& error);

    uint32_t deviceType = DEVICETYPE_TITRATOR_ANALOG_BOARD;
    TrmSoftwareVersion version;
    TrmSerialNumber serialNumber;
    TrmAnalogMeasConfig config;
    TrmAnalogCalibData calibration;
    TrmAnalogGetFactoryCal factoryCalibration;
    float mv = 0;
    float temperature = 25;
    int measError = NO_ERROR;
    Fault fault;
    std::vector<uint16_t> received;
};

}  // namespace korvane::sim
