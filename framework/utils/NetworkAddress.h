#pragma once

#include <QRegularExpression>
#include <QString>
#include <string>

namespace korvane::utils {

// A dotted-decimal IPv4 address as the whole text: four groups of one to three digits.
QRegularExpression ipv4AddressPattern();

// True when the whole text is an IPv4 address with every group at most 255.
bool isValidIpAddress(const QString& text);

// Checks the address, netmask and gateway of a network-settings message, each only when the
// message marks it as present. A message without any of them passes.
template <typename NetworkSettings>
bool validateNetworkSettings(const NetworkSettings& settings) {
    bool valid = true;
    if (settings.has_ip_address()) valid = isValidIpAddress(QString::fromStdString(settings.ip_address()));
    if (settings.has_subnetmask() && !isValidIpAddress(QString::fromStdString(settings.subnetmask()))) valid = false;
    if (settings.has_gateway() && !isValidIpAddress(QString::fromStdString(settings.gateway()))) valid = false;
    return valid;
}

// A host name after RFC 1123 (labels of letters, digits and inner hyphens, the last one not all
// digits, at most 253 characters) or a whole IPv4 address.
bool isHostNameOrIpv4(const std::string& text);

// The machine's IPv4 addresses other than 127.0.0.1, joined by ", ".
QString getLocalIpv4Addresses();

}  // namespace korvane::utils
