#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Firmware version value: major << 32 | minor << 16 | patch, 16 bits each.
constexpr uint64_t makeVersion(uint64_t major, uint64_t minor, uint64_t patch) {
    return ((major & 0xFFFF) << 32) | ((minor & 0xFFFF) << 16) | (patch & 0xFFFF);
}
// "v" major "." minor "." patch.
std::string formatVersion(uint64_t version);
// "[v]a.b.c"; throws std::invalid_argument "Version string must be in format major.minor.patch".
uint64_t parseVersion(const std::string& text);
// The "vX.Y.Z" text in the data of the first two lines of an S-record file; none when there is
// none. Throws std::invalid_argument for a line it cannot read.
std::optional<std::string> versionInSRecordFile(const std::string& path);
