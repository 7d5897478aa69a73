#include "NetworkControllerSystemdNetworkd.h"

#include "common/CommandRun.h"
#include "utils/RootPrefix.h"
#include "common/SystemPrograms.h"
#include "datastructures/NetworkSettingsCheck.h"
#include "logging/Logger.h"
#include "utils/NetworkAddress.h"
#include "utils/grpc/BaseGrpcService.h"

#include <QNetworkInterface>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

using korvane::logging::logError;
using proto::korvane::ds::appsettings::NetworkSettings;
using proto::korvane::ds::appsettings::NetworkSettingsResponse;
using proto::korvane::ds::status::RequestStatus;

namespace korvane::system {

namespace {

constexpr int NETWORKCTL_TIMEOUT_MS = 30000;

const std::map<int, std::string>& prefixNetmasks() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> masks;
        for (int length = 1; length <= 32; ++length) {
            const std::uint32_t mask = 0xFFFFFFFFu << (32 - length);
            masks[length] = std::to_string(mask >> 24) + "." + std::to_string((mask >> 16) & 0xFF) + "." +
                            std::to_string((mask >> 8) & 0xFF) + "." + std::to_string(mask & 0xFF);
        }
        return masks;
    }();
    return table;
}

std::optional<std::string> firstIpv4(const std::string& line) {
    static const QRegularExpression pattern(QStringLiteral("(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})"));
    const auto match = pattern.match(QString::fromStdString(line));
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toStdString();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line, '\n');) lines.push_back(line);
    return lines;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

NetworkControllerSystemdNetworkd::NetworkControllerSystemdNetworkd(std::string interfaceName)
    : NetworkControllerSystemdNetworkd(interfaceName, "10-" + interfaceName + ".network") {}

NetworkControllerSystemdNetworkd::NetworkControllerSystemdNetworkd(std::string interfaceName, std::string networkFileName)
    : interfaceName(std::move(interfaceName)),
      networkFileName(std::move(networkFileName)),
      networkDir("/lib/systemd/network") {}

std::string NetworkControllerSystemdNetworkd::networkFilePath() const {
    return utils::rootedPath(networkDir + "/" + networkFileName);
}

std::optional<std::string> NetworkControllerSystemdNetworkd::cidrToNetmask(const std::string& prefixLength) {
    bool number = false;
    const int length = QString::fromStdString(prefixLength).toInt(&number);
    const auto found = prefixNetmasks().find(length);
    if (!number || found == prefixNetmasks().end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> NetworkControllerSystemdNetworkd::netmaskToCidr(const std::string& netmask) {
    for (const auto& [length, mask] : prefixNetmasks()) {
        if (mask == netmask) return std::to_string(length);
    }
    return std::nullopt;
}

std::pair<std::string, std::optional<int>> NetworkControllerSystemdNetworkd::splitAddressPrefix(const std::string& address) {
    const QStringList parts = QString::fromStdString(address).split('/');
    if (parts.size() != 2) return {address, std::nullopt};
    return {parts[0].toStdString(), parts[1].toInt()};
}

void NetworkControllerSystemdNetworkd::readNetworkFile(QSettings& file, NetworkSettings* settings) {
    static const QStringList off{"no", "false", "0", "off", ""};
    const QString dhcp = file.value("Network/DHCP", "no").toString();
    settings->set_dhcp_status(!off.contains(dhcp));
    if (settings->dhcp_status()) return;
    const std::string address = file.value("Network/Address", "").toString().toStdString();
    if (address.empty()) return;
    const auto [ip, prefix] = splitAddressPrefix(address);
    settings->set_ip_address(ip);
    if (prefix) {
        if (const auto mask = cidrToNetmask(std::to_string(*prefix))) settings->set_subnetmask(*mask);
    }
    const std::string gateway = file.value("Network/Gateway", "").toString().toStdString();
    if (!gateway.empty()) settings->set_gateway(gateway);
}

void NetworkControllerSystemdNetworkd::parseNetworkctlStatus(const std::string& status, NetworkSettings* settings) const {
    for (const std::string& line : linesOf(status)) {
        if (contains(line, "  Gateway:")) {
            if (const auto gateway = firstIpv4(line)) settings->set_gateway(*gateway);
        } else if (contains(line, "  DNS:")) {
            if (const auto dns = firstIpv4(line)) settings->set_dns(*dns);
        }
    }
    settings->set_mac_address(hardwareAddress(status));
    std::optional<std::string> configured;
    if (!settings->dhcp_status() && settings->has_ip_address()) configured = settings->ip_address();
    if (const auto address = selectIpv4Address(status, settings->dhcp_status(), configured)) {
        settings->set_ip_address(*address);
    }
}

std::string NetworkControllerSystemdNetworkd::hardwareAddress(const std::string& status) const {
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(QString::fromStdString(interfaceName));
    if (interface.isValid() && !interface.hardwareAddress().isEmpty()) return interface.hardwareAddress().toStdString();
    // networkctl names it too ("Hardware Address:", "HW Address:" before systemd 246).
    static const QRegularExpression line(QStringLiteral("^\\s*(?:Hardware|HW) Address:\\s*([0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5})\\b"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromStdString(status));
    return match.hasMatch() ? match.captured(1).toUpper().toStdString() : std::string();
}

std::optional<std::string> NetworkControllerSystemdNetworkd::selectIpv4Address(
    const std::string& status, bool dhcp, const std::optional<std::string>& configured) {
    struct Candidate {
        std::string address;
        bool dhcpAssigned;
    };
    std::vector<Candidate> candidates;
    bool inBlock = false;
    for (const std::string& line : linesOf(status)) {
        if (contains(line, "  Address:")) {
            inBlock = true;
        } else if (inBlock && contains(line, ": ")) {
            inBlock = false;
        }
        if (!inBlock) continue;
        if (const auto address = firstIpv4(line)) candidates.push_back({*address, contains(line, "(DHCP4")});
    }
    const bool haveConfigured = configured && !configured->empty();
    if (candidates.empty()) return (!dhcp && haveConfigured) ? configured : std::nullopt;
    for (const Candidate& candidate : candidates) {
        if (dhcp ? candidate.dhcpAssigned : (haveConfigured && candidate.address == *configured)) {
            return candidate.address;
        }
    }
    for (const Candidate& candidate : candidates) {
        if (candidate.address.rfind("169.254.", 0) != 0) return candidate.address;
    }
    return candidates.front().address;
}

void NetworkControllerSystemdNetworkd::GetNetworkSettings(NetworkSettingsResponse* reply) {
    static const std::string path = networkFilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        utils::grpc::setStatusErrorTextAndLog(reply->mutable_status(), "Network file does not exist: " + path);
        return;
    }
    QSettings file(QString::fromStdString(path), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        utils::grpc::setStatusErrorTextAndLog(reply->mutable_status(), "Failed to open/parse network file: " + path);
        return;
    }
    readNetworkFile(file, reply->mutable_network_settings());
    reply->mutable_status()->set_successfull(true);

    CommandSpec spec;
    spec.program = PROGRAM_NETWORKCTL;
    spec.arguments = {"status", interfaceName};
    spec.timeoutMs = NETWORKCTL_TIMEOUT_MS;
    const CommandResult result = runCommand(spec);
    if (!result.finished) {
        logError() << "Failed to execute networkctl command";
        utils::grpc::setStatusErrorTextAndLog(reply->mutable_status(), "Failed to execute networkctl command");
        return;
    }
    parseNetworkctlStatus(result.output.substr(0, result.output.find('\0')), reply->mutable_network_settings());
}

bool NetworkControllerSystemdNetworkd::writeNetworkFile(const NetworkSettings& settings) const {
    QSettings file(QString::fromStdString(networkFilePath()), QSettings::IniFormat);
    if (settings.dhcp_status()) {
        file.setValue("Network/DHCP", "ipv4");
        file.remove("Network/Address");
        file.remove("Network/Gateway");
        file.remove("Network/DNS");
    } else {
        file.setValue("Network/DHCP", "no");
        std::string address = settings.ip_address();
        if (settings.has_subnetmask()) address += "/" + netmaskToCidr(settings.subnetmask()).value_or("");
        file.setValue("Network/Address", QString::fromStdString(address));
        if (settings.has_gateway()) {
            file.setValue("Network/Gateway", QString::fromStdString(settings.gateway()));
        } else {
            file.remove("Network/Gateway");
        }
        if (settings.has_dns()) file.setValue("Network/DNS", QString::fromStdString(settings.dns()));
    }
    file.sync();
    return file.status() == QSettings::NoError;
}

void NetworkControllerSystemdNetworkd::SetNetworkSettings(const NetworkSettings& request, RequestStatus* status) {
    // The DNS text goes into the file as well: it must be a whole address like the others.
    const bool dnsValid = !request.has_dns() || utils::isValidIpAddress(QString::fromStdString(request.dns()));
    if (!utils::validateNetworkSettings(request) || !dnsValid) {
        utils::grpc::setStatusErrorTextAndLog(status, datastructures::INVALID_NETWORK_ADDRESS_TEXT);
        return;
    }
    if (!request.dhcp_status() && !request.has_ip_address()) {
        utils::grpc::setStatusErrorTextAndLog(status, "IP Address is required when DHCP is disabled");
        return;
    }
    if (request.has_subnetmask() && !netmaskToCidr(request.subnetmask())) {
        utils::grpc::setStatusErrorTextAndLog(status, "Invalid subnetmask format");
        return;
    }
    if (!writeNetworkFile(request)) {
        utils::grpc::setStatusErrorTextAndLog(status, "Failed to generate network file");
        return;
    }
    CommandSpec spec;
    spec.program = PROGRAM_NETWORKCTL;
    spec.arguments = {"reload"};
    spec.timeoutMs = NETWORKCTL_TIMEOUT_MS;
    const CommandResult result = runCommand(spec);
    if (!result.finished) {
        utils::grpc::setStatusErrorTextAndLog(status, "Failed to restart systemd-networkd service");
        return;
    }
    status->set_successfull(true);
}

}  // namespace korvane::system
