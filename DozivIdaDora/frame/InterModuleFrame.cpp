/*
 * Builds the frames that pass between modules and takes them apart again, with a table-driven CRC
 * at the end of each. Multi-byte fields go high byte first. The parser keeps no state: the caller
 * holds the stream's bytes, calls again with more of them after Incomplete, and drops the consumed
 * count after the other results.
 */
#include "InterModuleFrame.h"

#include <array>

namespace korvane::intermodule {

namespace {

constexpr uint16_t kPolynomial = 0x1021;

std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Entry i is byte i pushed through eight shifts. For i = 1, seven shifts give 0x8000; the
        // eighth drops that bit and XORs in 0x1021.
        uint16_t value = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? static_cast<uint16_t>((value << 1) ^ kPolynomial) : static_cast<uint16_t>(value << 1);
        table[i] = value;
    }
    return table;
}

}  // namespace

const std::array<uint16_t, 256>& Crc16Table() {
    static const std::array<uint16_t, 256> values = makeTable();
    return values;
}

uint16_t Crc16(const uint8_t* data, std::size_t length) {
    // Also the result for no data, where the pointer is not read.
    uint16_t crc = 0xFFFF;
    // For the single byte 0x00 the index is 0xFF, and 0xFF00 ^ 0x1EF0 gives 0xE1F0.
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ Crc16Table()[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

// The length field has two bytes, so payloadLength must not exceed 65535.
Bytes BuildFrameStart(uint16_t command, std::size_t payloadLength) {
    return Bytes{kHeaderLength,
                 0x00,
                 0x00,
                 static_cast<uint8_t>(command >> 8),
                 static_cast<uint8_t>(command & 0xFF),
                 0x00,
                 static_cast<uint8_t>((payloadLength >> 8) & 0xFF),
                 static_cast<uint8_t>(payloadLength & 0xFF)};
}

Bytes BuildFrame(uint16_t command, const Bytes& payload) {
    Bytes frame = BuildFrameStart(command, payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    const uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    return frame;
}

ParseResult ParseFrame(const uint8_t* data, std::size_t length, Frame& frame, std::size_t& consumed) {
    consumed = 0;
    if (length == 0) return ParseResult::Incomplete;
    const std::size_t headerLength = data[0];
    // The command's low byte is header byte 4, so a shorter header could not hold it.
    if (headerLength < kMinimumHeaderLength) {
        consumed = 1;
        return ParseResult::Invalid;
    }
    const std::size_t lengthAt = 1 + headerLength;
    if (length < lengthAt + 2) return ParseResult::Incomplete;
    const std::size_t payloadLength = (static_cast<std::size_t>(data[lengthAt]) << 8) | data[lengthAt + 1];
    const std::size_t payloadAt = lengthAt + 2;
    const std::size_t total = payloadAt + payloadLength + 2;
    if (length < total) return ParseResult::Incomplete;
    frame.command = static_cast<uint16_t>((data[3] << 8) | data[4]);
    frame.payload.assign(data + payloadAt, data + payloadAt + payloadLength);
    const uint16_t received = static_cast<uint16_t>((data[total - 2] << 8) | data[total - 1]);
    // A wrong CRC still counts as Complete, with the whole frame consumed; callers must look at
    // crcValid.
    frame.crcValid = received == Crc16(data, total - 2);
    consumed = total;
    return ParseResult::Complete;
}

}  // namespace korvane::intermodule
