#pragma once

namespace korvane::systeminfo {

// Sources of the system information. Code that reads them takes a root prefix from its caller
// and puts it before these paths ("" on a real system).
inline constexpr const char* RELEASE_DIRECTORY = "/etc/korvane-release";
inline constexpr const char* OS_RELEASE_FILE = "/etc/os-release";
inline constexpr const char* DEVICE_INFO_FILE = "/mnt/emmc_config/dev_info/kvn_device_info.ini";
inline constexpr const char* EXECUTABLE_LINK = "/proc/self/exe";

}  // namespace korvane::systeminfo
