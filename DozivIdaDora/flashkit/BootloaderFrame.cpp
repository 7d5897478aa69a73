#include "BootloaderFrame.h"

#include "InterModuleFrame.h"

namespace korvane::bootloader {

Bytes buildFrame(uint8_t control, uint8_t code, const Bytes& data) {
    const auto length = static_cast<uint8_t>(data.size());
    Bytes frame{kStart, length, length, kStart, control, 0x00, code};
    unsigned sum = control + code;
    for (const uint8_t byte : data) {
        frame.push_back(byte);
        sum += byte;
    }
    frame.push_back(static_cast<uint8_t>(sum));
    frame.push_back(kEnd);
    return frame;
}

void appendU32(Bytes& to, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) to.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t readU32(const uint8_t* from) {
    return static_cast<uint32_t>(from[0]) | (static_cast<uint32_t>(from[1]) << 8) |
           (static_cast<uint32_t>(from[2]) << 16) | (static_cast<uint32_t>(from[3]) << 24);
}

uint16_t checksumUpdate(uint16_t crc, uint8_t byte) {
    return static_cast<uint16_t>(intermodule::Crc16Table()[crc >> 8] ^ static_cast<uint16_t>((crc << 8) ^ byte));
}

uint16_t checksumUpdate(uint16_t crc, const uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) crc = checksumUpdate(crc, data[i]);
    return crc;
}

}  // namespace korvane::bootloader
