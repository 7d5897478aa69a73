#pragma once

#include <string>

// The instrument's own generic settings records.
namespace korvane::constants {

inline const std::string MISC_SETTINGS = "MiscSettings";
inline const std::string ACTIVE_METHOD_SETTINGS = "ActiveMethodSettings";

} // namespace korvane::constants
