#pragma once

#include <string>

namespace korvane::utils {

// SHA-512 of the bytes of text as 128 lower-case hexadecimal digits. Stored password hashes
// and the hashes in export files depend on this one variant.
std::string computeSha2Hex(const std::string& text);

}  // namespace korvane::utils
