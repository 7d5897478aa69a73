#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Frames of the co-processor bootloader, both directions:
//   68 L L 68 control address code data[L] checksum 16
// control is 0x00 in a request and 0x80 in a reply, address 0x00; the checksum is the sum of
// control, code and data modulo 256. An acknowledge is the single byte 0x90.
namespace korvane::bootloader {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kStart = 0x68;
constexpr uint8_t kEnd = 0x16;
constexpr uint8_t kAcknowledge = 0x90;
constexpr uint8_t kRequestControl = 0x00;
constexpr uint8_t kReplyControl = 0x80;
constexpr std::size_t kMaxData = 250;
constexpr std::size_t kMaxBlock = 244;

enum Code : uint8_t {
    kGetInfo = 0,
    kClearFlash = 1,
    kProgramBlock = 2,
    kStartApp = 3,
    kFlashCleared = 4,
    kChecksum = 5,
};

Bytes buildFrame(uint8_t control, uint8_t code, const Bytes& data);

// Little-endian 32-bit values inside the data.
void appendU32(Bytes& to, uint32_t value);
uint32_t readU32(const uint8_t* from);

// The flash check register: starts at 0xFFFF, r = T[r >> 8] ^ ((r << 8) ^ b) per byte, with T
// the CRC-16 table of 0x1021, no final XOR.
constexpr uint16_t kChecksumStart = 0xFFFF;
uint16_t checksumUpdate(uint16_t crc, uint8_t byte);
uint16_t checksumUpdate(uint16_t crc, const uint8_t* data, std::size_t length);

}  // namespace korvane::bootloader
