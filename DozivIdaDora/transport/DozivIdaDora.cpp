/*
 * Sends and receives protocol frames over the port, with an optional trace on the standard output.
 * Sending builds the frame in memory and writes it in one call. Receiving goes step by step, since
 * each part tells how long the next one is, and gathers all bytes for the CRC. Any failure there
 * ends in noAnswerPayload() with command 0, so callers must check the command before they use the
 * payload.
 */
#include "DozivIdaDora.h"

#include "InterModuleFrame.h"
#include "korvane_inter_lab_comm.pb.h"

#include <cstdio>
#include <iostream>

namespace korvane::dozividadora {

namespace {

void debugLine(bool debug, const char* text) {
    if (debug) std::cout << text << std::flush;
}

void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

Bytes toBigEndian16(uint16_t value) { return Bytes{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

// High byte first: 0x08004000 becomes 08 00 40 00.
Bytes toBigEndian32(uint32_t value) {
    return Bytes{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value)};
}

DozivIdaDora::DozivIdaDora(const std::string& devicePath, bool debugFlag) : debug(debugFlag) { port.open(devicePath); }

void DozivIdaDora::printBytes(const Bytes& bytes) const {
    if (!debug) return;
    for (const uint8_t byte : bytes) std::printf("0x%02X, ", byte);
    std::printf("\n");
    // The trace mixes printf here with std::cout elsewhere; flushing after each piece keeps it in
    // order.
    std::fflush(stdout);
}

int DozivIdaDora::sendMessage(uint16_t command, const Bytes& payload) {
    Bytes frame = intermodule::BuildFrameStart(command, payload.size());
    append(frame, payload);
    debugLine(debug, "[DEBUG] Header: \n");
    printBytes(frame);
    // Taken before the CRC is appended, so it covers the header, length and payload only.
    const uint16_t crc = intermodule::Crc16(frame);
    if (debug) std::cout << "[DEBUG] CRC: " << std::hex << crc << std::dec << std::endl;
    append(frame, toBigEndian16(crc));
    debugLine(debug, "[DEBUG] Send: \n");
    printBytes(frame);
    return port.writeBytes(frame);
}

Bytes DozivIdaDora::receiveMessage(uint16_t& command) {
    // Cleared first, so every early return reports command 0.
    command = 0;
    bool complete = false;
    const Bytes count = port.readBytes(1, &complete);
    debugLine(debug, "Number of bytes to receive: ");
    printBytes(count);
    // The buffer is indexed whether or not the read was complete, so readBytes must return as many
    // bytes as were asked for. A first byte of 0 is taken as no answer.
    if (count[0] == 0) {
        std::cout << "No bytes to receive!\n" << std::flush;
        return noAnswerPayload();
    }
    Bytes frame = count;
    // Each read overwrites complete; whole remembers whether one of them fell short.
    bool whole = true;
    append(frame, port.readBytes(count[0], &complete));
    whole = whole && complete;
    debugLine(debug, "[DEBUG] Received data: ");
    printBytes(frame);
    // The command sits in frame bytes 3 and 4, counted from the length byte, and needs at least
    // four header bytes.
    if (count[0] < intermodule::kMinimumHeaderLength) return noAnswerPayload();
    const uint16_t frameCommand = joinBytes(frame[3], frame[4]);

    const Bytes lengthBytes = port.readBytes(2, &complete);
    whole = whole && complete;
    debugLine(debug, "[DEBUG] Number of bytes to receive (payload): ");
    printBytes(lengthBytes);
    const std::size_t length = joinBytes(lengthBytes[0], lengthBytes[1]);
    append(frame, lengthBytes);

    // The two CRC bytes follow the payload directly and are read along with it.
    const Bytes rest = port.readBytes(length + 2, &complete);
    whole = whole && complete;
    debugLine(debug, "[DEBUG] Received payload: ");
    printBytes(rest);
    append(frame, rest);
    debugLine(debug, "[DEBUG] Complete data: ");
    printBytes(frame);

    const uint16_t received = joinBytes(rest[length], rest[length + 1]);
    const uint16_t calculated = intermodule::Crc16(frame.data(), frame.size() - 2);
    if (debug)
        std::cout << "[DEBUG] CRC: received 0x" << std::hex << received << ", calculated 0x" << calculated << std::dec
                  << std::endl;
    if (received != calculated) {
        std::cerr << "Wrong CRC received" << std::endl;
        return noAnswerPayload();
    }
    // Catches a short read whose bytes happen to match the CRC.
    if (!whole) return noAnswerPayload();
    command = frameCommand;
    // Leaves off the two CRC bytes at the end.
    return Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
}

// Fields that are 0 print nothing, except a missing command, which is reported. A payload of 1201
// prints as "4b1 (1201)"; std::dec after each hexadecimal number keeps later output decimal.
void DozivIdaDora::printReply(const TrmMessageReply& reply) {
    if (reply.command() == 0) std::cout << "No command code in reply!" << std::endl;
    if (reply.reply_code() != 0)
        std::cout << "reply_code: " << TrmReplyCode_Name(reply.reply_code()) << " (hex: " << std::hex
                  << reply.reply_code() << ", dec: " << std::dec << reply.reply_code() << ")" << std::endl;
    if (reply.payload() != 0)
        std::cout << "payload: " << std::hex << reply.payload() << " (" << std::dec << reply.payload() << ")"
                  << std::endl;
    if (reply.error() != 0) {
        std::cout << "~~~~~~ Error occured! ~~~~~~" << std::endl;
        std::cout << "error: " << TrmError_Name(reply.error()) << " (hex: " << std::hex << reply.error()
                  << ", dec: " << std::dec << reply.error() << ")" << std::endl;
    }
}

}  // namespace korvane::dozividadora
