#pragma once

#include <string>

namespace korvane::constants {

// strftime formats: record time stamps (numeric offset without colon) and the times in export
// file names.
inline const std::string TIMESTAMP_FORMAT = "%Y-%m-%dT%H:%M:%S%z";
inline const std::string FILE_TIMESTAMP_FORMAT = "%Y%m%d_%H%M%S";

} // namespace korvane::constants
