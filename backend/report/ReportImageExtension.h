#pragma once

#include <string>

namespace korvane::report {

// The text after the last point of the file name, unchanged in case; empty without a point.
std::string ImageExtension(const std::string& fileName);

}  // namespace korvane::report
