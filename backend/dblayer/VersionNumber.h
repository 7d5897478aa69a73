#pragma once

#include <string>

namespace korvane::dblayer {

// The decimal text one above a stored version number; throws std::invalid_argument when the
// stored text is not decimal and std::out_of_range when the next number does not fit.
std::string nextVersionNumber(const std::string& stored);

// The stored number as an int, same checks.
int versionNumber(const std::string& stored);

}  // namespace korvane::dblayer
