#pragma once

#include <cstdint>
#include <string>

namespace korvane::dozividadora {

// Asks the power board to start its bootloader. With checkReply the answer must be an executed
// TrmMessageReply for SET_BOOTLOADER_STATE; without it, a written request is enough.
bool startBoardBootloader(const std::string& devicePath, bool checkReply);
// sw_version_hex of the board's GET_SW_VERSION answer; 0 when there is none. With print the
// line "Software Version: a.b.c" goes to the standard output.
uint64_t readBoardFirmwareVersion(const std::string& devicePath, bool print);

}  // namespace korvane::dozividadora
