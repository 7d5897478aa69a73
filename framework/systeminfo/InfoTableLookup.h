#pragma once

#include "ISystemInfo.h"

namespace korvane::systeminfo {

// The table's value for the key, or nothing.
OptionalText findValue(const InfoTable& table, const std::string& key);

// The node name reported by the kernel now; when that fails, the table's "NODENAME".
OptionalText currentHostname(const InfoTable& releaseTable);

}  // namespace korvane::systeminfo
