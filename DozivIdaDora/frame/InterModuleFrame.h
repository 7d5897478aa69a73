#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Frames of the inter-module protocol, both directions:
//   [N=05][00][00][cmd hi][cmd lo][00][len hi][len lo][payload][crc hi][crc lo]
// N counts the header bytes after it; receivers accept any N of at least 4, take the command
// from frame bytes 3 and 4 and ignore header bytes after the fifth. The CRC covers every byte
// before it.
namespace korvane::intermodule {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kHeaderLength = 5;
constexpr std::size_t kMinimumHeaderLength = 4;

// The 256-entry table of the polynomial 0x1021 (T[1] = 0x1021, T[255] = 0x1EF0).
const std::array<uint16_t, 256>& Crc16Table();
// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, no reflection, no final XOR.
uint16_t Crc16(const uint8_t* data, std::size_t length);
inline uint16_t Crc16(const Bytes& data) { return Crc16(data.data(), data.size()); }

// Header length byte, the five header bytes and the payload length, before the payload.
Bytes BuildFrameStart(uint16_t command, std::size_t payloadLength);
// The whole frame with its CRC.
Bytes BuildFrame(uint16_t command, const Bytes& payload);

// The payload of a request whose command carries no message.
inline Bytes EmptyRequestPayload() { return Bytes{0x00}; }

// A frame taken from a byte stream.
struct Frame {
    uint16_t command = 0;
    Bytes payload;
    bool crcValid = false;
};

enum class ParseResult { Incomplete, Complete, Invalid };

// Looks for one frame at the start of data. Complete: frame filled, consumed = its size.
// Invalid: the first byte cannot start a frame (header length below 4); consumed = 1.
ParseResult ParseFrame(const uint8_t* data, std::size_t length, Frame& frame, std::size_t& consumed);

}  // namespace korvane::intermodule
