#pragma once

#include "NetworkControllerBase.h"

#include <QSettings>

#include <optional>
#include <string>
#include <utility>

namespace korvane::system {

// The interface's settings as systemd-networkd's .network file ([Network] DHCP, Address,
// Gateway, DNS), the live state read back from "networkctl status <interface>".
class NetworkControllerSystemdNetworkd : public NetworkControllerBase {
public:
    explicit NetworkControllerSystemdNetworkd(std::string interfaceName);
    NetworkControllerSystemdNetworkd(std::string interfaceName, std::string networkFileName);

    void GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) override;
    void SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                            proto::korvane::ds::status::RequestStatus* status) override;

    static std::optional<std::string> cidrToNetmask(const std::string& prefixLength);
    static std::optional<std::string> netmaskToCidr(const std::string& netmask);
    static std::pair<std::string, std::optional<int>> splitAddressPrefix(const std::string& address);
    static void readNetworkFile(QSettings& file, proto::korvane::ds::appsettings::NetworkSettings* settings);
    // The interface's MAC address as the kernel has it, else as networkctl's status names it.
    std::string hardwareAddress(const std::string& networkctlStatus) const;
    void parseNetworkctlStatus(const std::string& status, proto::korvane::ds::appsettings::NetworkSettings* settings) const;
    static std::optional<std::string> selectIpv4Address(const std::string& status, bool dhcp,
                                                        const std::optional<std::string>& configured);

    std::string networkFilePath() const;

private:
    bool writeNetworkFile(const proto::korvane::ds::appsettings::NetworkSettings& settings) const;

    std::string interfaceName;
    std::string networkFileName;
    std::string networkDir;
};

}  // namespace korvane::system
