#pragma once

namespace korvane::utils {

// True on the instrument (64-bit ARM running the instrument's distribution), false on a
// development computer. Computed once per process.
bool isTargetHardware();

// The decision itself, for a given processor architecture and distribution identifier.
bool isTargetPlatform(const char* cpuArchitecture, const char* productType);

}  // namespace korvane::utils
