#pragma once

#include "InterModuleFrame.h"

#include <cstdint>
#include <memory>
#include <string>

class ISimpleSerial;
class TrmSerialNumber;
class TrmSoftwareVersion;

// Inter-module protocol transport over one serial port: one request frame, then one reply
// frame read in four stages of 200 ms each. Not safe for concurrent use; one exchange must end
// before the next begins. Diagnostics go to the standard error stream, debug dumps to the
// standard output.
class DozivIdaDora {
public:
    using Bytes = korvane::intermodule::Bytes;

    // Opens the port at 38400 8N1; a port that did not open shows up as failed exchanges.
    DozivIdaDora(const std::string& port, bool debug);
    ~DozivIdaDora();
    DozivIdaDora(const DozivIdaDora&) = delete;
    DozivIdaDora& operator=(const DozivIdaDora&) = delete;

    // Discards whatever is still waiting on the line, then writes the frame.
    // 0 when every frame byte was written, -1 otherwise.
    int SendCommand(uint16_t command, const Bytes& payload);
    // The payload of one reply frame; empty on a time-out, a malformed header or a wrong CRC
    // (command is then 0). A frame with an empty payload also gives an empty result, with its
    // command code.
    Bytes ReceiveReply(uint16_t& command);

    // The device type of GET_DEVICE_TYPE; 0 on any failure.
    uint32_t QueryDeviceType();
    // 0 or -1.
    int QuerySerialNumber(TrmSerialNumber& serialNumber);
    int QuerySwVersion(TrmSoftwareVersion& version);

private:
    Bytes readStage(std::size_t wanted);
    Bytes exchange(uint16_t command);
    void dump(const char* title, const Bytes& bytes) const;

    std::unique_ptr<ISimpleSerial> serial;
    const bool debug;
};
