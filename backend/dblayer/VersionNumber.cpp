/*
 * Parses the whole text strictly before adding one; leading zeros are lost, so "007" is followed
 * by "8".
 */
#include "dblayer/VersionNumber.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace korvane::dblayer {

int versionNumber(const std::string& stored) {
    int value = 0;
    const char* end = stored.data() + stored.size();
    const auto result = std::from_chars(stored.data(), end, value);
    // from_chars stops at the first non-digit, so the pointer check is what refuses "12a".
    if (stored.empty() || result.ec != std::errc() || result.ptr != end) {
        throw std::invalid_argument("version is not a decimal number: " + stored);
    }
    return value;
}

std::string nextVersionNumber(const std::string& stored) {
    const int value = versionNumber(stored);
    // Tested before adding, because value + 1 would overflow a signed int at 2147483647.
    if (value == std::numeric_limits<int>::max()) throw std::out_of_range("version number overflow");
    return std::to_string(value + 1);
}

}  // namespace korvane::dblayer
