#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"

#include <optional>
#include <string>

namespace korvane::datastructures {

inline const std::string INVALID_NETWORK_ADDRESS_TEXT = "Invalid network settings format (ipv4).";
inline const std::string IP_ADDRESS_REQUIRED_TEXT = "IP address is required when DHCP is disabled.";

// Checks a request to change the network settings before anything is applied: every address
// that is set (address, mask, gateway, DNS server) must be a whole dotted-decimal IPv4 address,
// and without DHCP an address must be set. The error text of the first failed rule, or nothing.
std::optional<std::string> networkSettingsRequestError(const proto::korvane::ds::appsettings::NetworkSettings& settings);

}  // namespace korvane::datastructures
