#pragma once

#include <string>

namespace korvane::datetime {

// A real UTC time written exactly as "YYYY-MM-DD HH:MM:SS".
bool isUtcClockText(const std::string& text);

// A host name after RFC 1123 (labels of letters, digits and inner hyphens, the last one not
// all digits, at most 253 characters) or a whole IPv4 address.
bool isTimeServerName(const std::string& text);

}  // namespace korvane::datetime
