/*
 * Checks how network settings travel between the protobuf message, the systemd-networkd file of
 * eth0 and the output of networkctl. The conversion tests call the controller's parsing functions
 * on literal texts; the fixture tests go through a file under the test root and compare the
 * recorded networkctl calls. Reading combines the file with the live status, while writing changes
 * the file and then asks for a reload.
 */
#include "SysgovTestRoot.h"

#include "network/NetworkControllerSystemdNetworkd.h"
#include "network/NetworkManager.h"

#include <Poco/AutoPtr.h>
#include <Poco/Util/IniFileConfiguration.h>

using korvane::system::NetworkControllerBase;
using korvane::system::NetworkControllerSystemdNetworkd;
using proto::korvane::ds::appsettings::NetworkSettings;
using proto::korvane::ds::appsettings::NetworkSettingsResponse;
using proto::korvane::ds::status::RequestStatus;

class NetworkSettingsTest : public SysgovTestRoot {
protected:
    std::string file() const { return rooted("/lib/systemd/network/10-eth0.network"); }
    RequestStatus set(const NetworkSettings& settings) {
        RequestStatus status;
        controller.SetNetworkSettings(settings, &status);
        return status;
    }
    // A complete static setup. Tests change one field of it, so a refusal can be traced to that
    // field.
    static NetworkSettings staticSettings() {
        NetworkSettings settings;
        settings.set_dhcp_status(false);
        settings.set_ip_address("192.168.1.10");
        settings.set_subnetmask("255.255.255.0");
        settings.set_gateway("192.168.1.1");
        settings.set_dns("192.168.1.2");
        return settings;
    }
    // The interface name must match the one in file(), or the controller would look for another
    // network file.
    NetworkControllerSystemdNetworkd controller{"eth0"};
};

TEST(NetworkConversions, NetmasksPrefixesAndAddresses) {
    for (const auto& [mask, prefix] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"128.0.0.0", "1"}, {"255.255.255.0", "24"}, {"255.255.255.255", "32"}, {"255.255.0.255", std::nullopt},
             {"0.0.0.0", std::nullopt}, {"255.255.255.0 ", std::nullopt}}) {
        EXPECT_EQ(NetworkControllerSystemdNetworkd::netmaskToCidr(mask), prefix) << mask;
    }
    EXPECT_EQ(NetworkControllerSystemdNetworkd::cidrToNetmask("16"), std::optional<std::string>("255.255.0.0"));
    // Prefixes run from 1 to 32; the values just outside either end give nothing.
    EXPECT_EQ(NetworkControllerSystemdNetworkd::cidrToNetmask("0"), std::nullopt);
    EXPECT_EQ(NetworkControllerSystemdNetworkd::cidrToNetmask("33"), std::nullopt);
    using Split = std::pair<std::string, std::optional<int>>;
    EXPECT_EQ(NetworkControllerSystemdNetworkd::splitAddressPrefix("10.0.0.5/16"), Split("10.0.0.5", 16));
    // A slash with nothing behind it gives prefix 0, not a missing prefix. With two slashes the
    // text stays whole and has no prefix.
    EXPECT_EQ(NetworkControllerSystemdNetworkd::splitAddressPrefix("10.0.0.5/"), Split("10.0.0.5", 0));
    EXPECT_EQ(NetworkControllerSystemdNetworkd::splitAddressPrefix("a/b/c"), Split("a/b/c", std::nullopt));
}

TEST(NetworkConversions, AddressSelectionFromNetworkctlStatus) {
    // The 169.254 address is link-local and is passed over, although it is listed first.
    const std::string linkLocalFirst =
        "  State: routable\n    Address: 169.254.10.20\n             192.168.0.7\n  Gateway: 192.168.0.1\n";
    // The DHCP4 mark outweighs the order of the lines, and the remark in parentheses is not part
    // of the result.
    const std::string dhcpMarked = "    Address: 10.1.1.1\n             192.168.0.9 (DHCP4 via 192.168.0.1)\n      DNS: 8.8.8.8\n";
    // Without DHCP the configured address decides between several live ones, so the second line
    // wins here.
    const std::string twoStatic = "    Address: 10.0.0.6\n             10.0.0.5\n  Gateway: 10.0.0.1\n";
    using Select = std::optional<std::string>;
    EXPECT_EQ(NetworkControllerSystemdNetworkd::selectIpv4Address(linkLocalFirst, true, std::nullopt), Select("192.168.0.7"));
    EXPECT_EQ(NetworkControllerSystemdNetworkd::selectIpv4Address(dhcpMarked, true, std::nullopt), Select("192.168.0.9"));
    EXPECT_EQ(NetworkControllerSystemdNetworkd::selectIpv4Address(twoStatic, false, "10.0.0.5"), Select("10.0.0.5"));
    // With no address in the status, the configured one is the answer; if that is missing too,
    // there is none.
    EXPECT_EQ(NetworkControllerSystemdNetworkd::selectIpv4Address("  State: off\n", false, "10.0.0.5"), Select("10.0.0.5"));
    EXPECT_EQ(NetworkControllerSystemdNetworkd::selectIpv4Address("  State: off\n", true, std::nullopt), std::nullopt);
}

// An interface the kernel does not have (no eth0 on this machine) keeps the address networkctl names.
TEST(NetworkHardwareAddress, FromNetworkctlWhenTheKernelHasNoSuchInterface) {
    const NetworkControllerSystemdNetworkd absent{"kvnabsent0"};
    // Both labels, "Hardware Address" and "HW Address", are understood. The result is in upper
    // case without the remark in parentheses, and an address of only five byte pairs gives an
    // empty text.
    for (const auto& [status, address] : std::vector<std::pair<std::string, std::string>>{
             {"* 2: kvnabsent0\n      Hardware Address: 52:54:00:ab:cd:ef (QEMU)\n  State: routable\n", "52:54:00:AB:CD:EF"},
             {"* 2: kvnabsent0\n    HW Address: 02:6b:76:00:00:07\n", "02:6B:76:00:00:07"},
             {"* 2: kvnabsent0\n  State: off\n", ""},
             {"      Hardware Address: 52:54:00:ab:cd\n", ""}}) {
        EXPECT_EQ(absent.hardwareAddress(status), address) << status;
    }
}

TEST_F(NetworkSettingsTest, FileIsReadWithTheLiveStateFromNetworkctl) {
    writeFile(file(), "[Match]\nName=eth0\n\n[Network]\nDHCP=no\nAddress=10.0.0.5/16\nGateway=10.0.0.1\n");
    writeFile(state + "/networkctl.status",
              "* 2: eth0\n    Address: 10.0.0.6\n             10.0.0.5\n  Gateway: 10.0.0.254\n      DNS: 10.0.0.53\n");
    NetworkSettingsResponse reply;
    controller.GetNetworkSettings(&reply);
    ASSERT_TRUE(reply.status().successfull());
    const auto& settings = reply.network_settings();
    EXPECT_FALSE(settings.dhcp_status());
    EXPECT_EQ(settings.ip_address(), "10.0.0.5");
    EXPECT_EQ(settings.subnetmask(), "255.255.0.0");
    EXPECT_EQ(settings.gateway(), "10.0.0.254");
    EXPECT_EQ(settings.dns(), "10.0.0.53");
    // Only presence is checked, as the value depends on whether the test machine has an eth0.
    EXPECT_TRUE(settings.has_mac_address());
    // One status call serves the whole reply; a recorded call has its arguments joined by tabs.
    EXPECT_EQ(calls("networkctl"), (std::vector<std::string>{"status\teth0"}));

    // Under DHCP the mask stays unset, even though the file still has an Address with a prefix.
    writeFile(file(), "[Network]\nDHCP=yes\nAddress=10.0.0.5/16\n");
    NetworkSettingsResponse dhcp;
    controller.GetNetworkSettings(&dhcp);
    EXPECT_TRUE(dhcp.network_settings().dhcp_status());
    EXPECT_FALSE(dhcp.network_settings().has_subnetmask());

    std::filesystem::remove(file());
    NetworkSettingsResponse missing;
    controller.GetNetworkSettings(&missing);
    EXPECT_EQ(missing.status().error().text(), "Network file does not exist: " + file());
    EXPECT_FALSE(missing.has_network_settings());
}

TEST_F(NetworkSettingsTest, WrittenFileIsWhatAnIndependentIniReaderSees) {
    writeFile(file(), "[Match]\nName=eth0\n\n[Network]\nDHCP=ipv4\nDNS=9.9.9.9\n");
    ASSERT_TRUE(set(staticSettings()).successfull());
    // The file is read back with Poco, so a mistake shared by the controller's own reader and
    // writer cannot hide. AutoPtr owns the configuration and releases the old one at each later
    // assignment.
    Poco::AutoPtr<Poco::Util::IniFileConfiguration> ini(new Poco::Util::IniFileConfiguration(file()));
    EXPECT_EQ(ini->getString("Match.Name"), "eth0");
    EXPECT_EQ(ini->getString("Network.DHCP"), "no");
    EXPECT_EQ(ini->getString("Network.Address"), "192.168.1.10/24");
    EXPECT_EQ(ini->getString("Network.Gateway"), "192.168.1.1");
    EXPECT_EQ(ini->getString("Network.DNS"), "192.168.1.2");
    EXPECT_EQ(calls("networkctl"), (std::vector<std::string>{"reload"}));

    // The two unset fields are treated differently: an unset gateway removes its line, an unset
    // DNS server does not.
    NetworkSettings noGateway = staticSettings();
    noGateway.clear_gateway();
    noGateway.clear_dns();
    ASSERT_TRUE(set(noGateway).successfull());
    ini = new Poco::Util::IniFileConfiguration(file());
    EXPECT_FALSE(ini->has("Network.Gateway"));
    EXPECT_EQ(ini->getString("Network.DNS"), "192.168.1.2");  // left as it was

    // Changing to DHCP also drops the static address and the DNS server written before.
    NetworkSettings dhcp;
    dhcp.set_dhcp_status(true);
    ASSERT_TRUE(set(dhcp).successfull());
    ini = new Poco::Util::IniFileConfiguration(file());
    EXPECT_EQ(ini->getString("Network.DHCP"), "ipv4");
    EXPECT_FALSE(ini->has("Network.Address"));
    EXPECT_FALSE(ini->has("Network.DNS"));
}

TEST_F(NetworkSettingsTest, MalformedSettingsLeaveTheFileUntouched) {
    const std::string original = "[Network]\nDHCP=ipv4\n";
    writeFile(file(), original);
    struct Case {
        std::string field;
        std::string value;
        std::string error;
    };
    // The DNS value with a line break would add a second DNS line if it were written. An empty
    // gateway is set but malformed, and so is refused, unlike the unset gateway that is accepted
    // elsewhere.
    const std::vector<Case> cases{
        {"ip_address", "192.168.1.10 x", "Invalid network settings format (ipv4)."},
        {"ip_address", "300.1.1.1", "Invalid network settings format (ipv4)."},
        {"dns", "192.168.1.2\nDNS=6.6.6.6", "Invalid network settings format (ipv4)."},
        {"gateway", "", "Invalid network settings format (ipv4)."},
        {"subnetmask", "255.255.0.255", "Invalid subnetmask format"},
        {"no address", "", "IP Address is required when DHCP is disabled"},
    };
    for (const Case& item : cases) {
        NetworkSettings settings = staticSettings();
        // "no address" is not a field of the message, so the lookup gives null and that case
        // clears the address instead. A misspelt field name would take the same branch and show up
        // as a wrong error text.
        const auto* field = settings.GetDescriptor()->FindFieldByName(item.field);
        if (field != nullptr) {
            settings.GetReflection()->SetString(&settings, field, item.value);
        } else {
            settings.clear_ip_address();
        }
        const RequestStatus status = set(settings);
        EXPECT_FALSE(status.successfull()) << item.field;
        EXPECT_EQ(status.error().text(), item.error) << item.field;
    }
    // Checked after all the cases: none of them wrote to the file or caused a reload.
    EXPECT_EQ(readFile(file()), original);
    EXPECT_TRUE(calls("networkctl").empty());

    // The base controller supports no settings, and the manager passes its code 405 on to the
    // caller.
    korvane::system::service::NetworkManager base(std::make_shared<NetworkControllerBase>());
    RequestStatus unsupported;
    base.SetNetworkSettings(staticSettings(), &unsupported);
    EXPECT_EQ(unsupported.error().code(), 405);
    EXPECT_EQ(unsupported.error().text(), "Not Supported");
}
