#pragma once

#include "UartPort.h"

#include <cstdint>
#include <string>

class TrmMessageReply;

namespace korvane::dozividadora {

// Byte order of the frame fields: high byte first.
inline uint16_t joinBytes(uint8_t high, uint8_t low) { return static_cast<uint16_t>((high << 8) | low); }
Bytes toBigEndian16(uint16_t value);
Bytes toBigEndian32(uint32_t value);

// The inter-module protocol over one UART: one request frame out, one answer frame in, read in
// four stages with the port's read time-out each. Debug dumps go to the standard output.
class DozivIdaDora {
public:
    // Opens the device; when that fails the object still exists and every send fails.
    DozivIdaDora(const std::string& devicePath, bool debug);

    // 0 when the frame was written, -1 otherwise.
    int sendMessage(uint16_t command, const Bytes& payload);
    // The payload of the next answer frame; its command code goes to command. No answer, a
    // frame that broke off or a wrong CRC give the one-byte zero payload and the code 0.
    Bytes receiveMessage(uint16_t& command);

    void printBytes(const Bytes& bytes) const;
    static void printReply(const TrmMessageReply& reply);

private:
    UartPort port;
    bool debug;
};

// The payload the transport hands back for a missing or unusable answer.
inline Bytes noAnswerPayload() { return Bytes{0x00}; }
inline bool isNoAnswer(const Bytes& payload) { return payload.empty() || payload.front() == 0x00; }

}  // namespace korvane::dozividadora
