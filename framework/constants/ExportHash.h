#pragma once

#include <string>

namespace korvane::constants {

// Mixed into every export hash after the data; writer and checker use the same value.
// 16 bytes as 32 lower-case hexadecimal digits.
inline const std::string EXPORT_HASH_SUFFIX = "5f3a9c1e7b2d4086a1e9c3f57d20b84e";

} // namespace korvane::constants
