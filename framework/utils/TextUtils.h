#pragma once

#include <string>

namespace korvane::utils {

// Replaces every occurrence of search (not empty) by replacement; replacements are not
// searched again.
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// Replaces every occurrence of placeholder by the current local time in strftime notation.
std::string replacePlaceholderWithCurrentTime(const std::string& text, const std::string& placeholder,
                                              const std::string& timeFormat);

}  // namespace korvane::utils
