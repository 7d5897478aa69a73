#pragma once

#include <string>

namespace korvane::dozividadora::testing {

// Sends one line to korvane-sim's control socket and returns its answer ("" when it is not there).
std::string simControl(const std::string& socketPath, const std::string& line);

}  // namespace korvane::dozividadora::testing
