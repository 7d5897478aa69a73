#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class UpdateFile;

// The two co-processor boards as the updater reaches them, by their TrmDeviceType numbers
// (DEVICETYPE_BULP, DEVICETYPE_VEX).
constexpr const char* kBulpPort = "/dev/ttymxc0";
constexpr uint16_t kVexProductId = 1001;
constexpr uint16_t kVexBootloaderProductId = 11001;
constexpr uint32_t kBootloaderBaud = 38400;
// The version read-out's failure.
constexpr uint64_t kNoVersion = static_cast<uint64_t>(-1);

// "A.1000" then "A.1250" on the board's text channel, each answered "!".
bool enterBootloaderVex(const std::string& port);
// One poll of the bootloader wait; the port may change to the VEX bootloader's.
bool waitForBootloader(int32_t deviceType, std::string& port, UpdateFile& file, int& pollCounter);
// The running version; kNoVersion on failure. An empty port is filled in.
uint64_t readFirmwareVersion(int32_t deviceType, std::string& port);
// The text command on the VEX board, its reply printed.
bool sendCommandVex(std::string port, const std::string& command);

// The first port with USB product identifier 1001 or 11001, or "".
std::string findPortByProductId(const std::string& serialNumber = {});
// The by-path name of the first bootloader port of the VEX board, or "".
std::string firstVexBootloaderPort();
void listSerialPorts(std::ostream& out);
