/*
 * Checks a network settings request in two steps, address format first, so a malformed gateway is
 * reported even when the IP address is missing too.
 */
#include "datastructures/NetworkSettingsCheck.h"

#include "utils/NetworkAddress.h"

namespace korvane::datastructures {

namespace {

// An absent field passes; one that is present but empty still goes to the address check.
bool validWhenSet(bool set, const std::string& address) {
    return !set || utils::isValidIpAddress(QString::fromStdString(address));
}

}  // namespace

std::optional<std::string> networkSettingsRequestError(const proto::korvane::ds::appsettings::NetworkSettings& s) {
    if (!validWhenSet(s.has_ip_address(), s.ip_address()) || !validWhenSet(s.has_subnetmask(), s.subnetmask()) ||
        !validWhenSet(s.has_gateway(), s.gateway()) || !validWhenSet(s.has_dns(), s.dns()))
        return INVALID_NETWORK_ADDRESS_TEXT;
    if (!s.dhcp_status() && !s.has_ip_address()) return IP_ADDRESS_REQUIRED_TEXT;
    return std::nullopt;
}

}  // namespace korvane::datastructures
