#pragma once

#include <string>

namespace korvane::utils {

// Reads the whole file (a leading "~/" means the home directory) into content, byte for byte.
// On failure logs one error line, leaves content alone and returns false.
bool readFileToString(const std::string& path, std::string& content);

}  // namespace korvane::utils
