#pragma once

#include <cstddef>
#include <string>

namespace korvane::utils {

// Reads the whole file (a leading "~/" means the home directory) into content, byte for byte.
// On failure logs one error line, leaves content alone and returns false.
bool readFileToString(const std::string& path, std::string& content);

// The same for a file of at most maxBytes; a larger one is read no further than that and fails
// as well (content then left alone).
bool readFileToString(const std::string& path, std::string& content, std::size_t maxBytes);

}  // namespace korvane::utils
