#pragma once

#include "BootloaderReplyParser.h"

#include <cstdint>
#include <string>

// The host side of the co-processor bootloader protocol over the one open bootloader port.
// Process-wide state; used from one thread at a time.

struct BtlInfo {
    uint32_t version = 0;
    uint32_t rangeStart = 0;
    uint32_t rangeEnd = 0;  // exclusive
    std::string cpu;
    std::string application;
};

bool BTL_openPort(const std::string& name, uint32_t baud);
void BTL_closePort();
void BTL_sendFrame(uint8_t command, const uint8_t* data, std::size_t length);
// Waits for one acknowledge or reply frame; false (after "TimeOut") when none came in time.
bool BTL_receive(BtlReply& reply, uint32_t timeoutMs);

bool BTL_getInfo(BtlInfo& info);
bool BTL_clearFlash();
bool BTL_programBlock(uint32_t address, const uint8_t* bytes, std::size_t count);
bool BTL_startApp();
// start and length 0: the opening request, which restarts the bootloader's register.
bool BTL_checksum(uint32_t& out, uint32_t start, uint32_t length);

// Decodes the information layout; false when names or range numbers run past the data.
bool BTL_parseInfo(const uint8_t* data, std::size_t length, BtlInfo& info);
