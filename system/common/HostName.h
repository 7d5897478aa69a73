#pragma once

#include <string>

namespace korvane::system {

// An RFC 1123 host name or a dotted-decimal IPv4 address, as the whole text.
bool isHostNameOrIpv4(const std::string& text);

}  // namespace korvane::system
