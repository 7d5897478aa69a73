/*
 * Checks the handling of IPv4 address texts at three levels: a single text, the optional fields of
 * a settings message, and the list of this machine's own addresses. The first two tests run tables
 * of inputs with the expected verdict. The last reads the real interfaces, so it asserts only what
 * has to hold on whatever machine runs it.
 */
#include "utils/NetworkAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace korvane::utils;

namespace {

TEST(NetworkAddressTest, WholeTextIsOneAddressWithOctetsUpTo255) {
    const std::pair<const char*, bool> cases[] = {
        {"1.2.3.4", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"192.168.001.010", true},
        {"256.1.1.1", false},
        {"1.1.1.256", false},
        {"999.1.1.1", false},
        {"999.999.999.999", false},
        {"1234.1.1.1", false},
        {"1.2.3.4\nDNS=x", false},
        {"1.2.3.4\n", false},
        {" 1.2.3.4", false},
        {"x1.2.3.4y", false},
        {"1.2.3.4.5", false},
        {"1.2.3", false},
        {"1.2.3.-4", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(isValidIpAddress(text), valid) << text;
    // Arabic-Indic digits count as digits in Unicode, so a digit test that follows Unicode would
    // accept them.
    EXPECT_FALSE(isValidIpAddress(QString::fromUtf8("١.٢.٣.٤"))) << "only ASCII digits";
}

// Stands for the network-settings message: optional texts with presence.
struct Settings {
    bool dhcp_status = false;
    std::optional<std::string> ip, mask, gw;
    bool has_ip_address() const { return ip.has_value(); }
    // Dereferences the optional, so has_ip_address() must have returned true first; the same holds
    // for the other two text accessors.
    const std::string& ip_address() const { return *ip; }
    bool has_subnetmask() const { return mask.has_value(); }
    const std::string& subnetmask() const { return *mask; }
    bool has_gateway() const { return gw.has_value(); }
    const std::string& gateway() const { return *gw; }
};

TEST(NetworkAddressTest, SettingsCheckOnlyPresentFields) {
    // Absent and empty differ: a missing address is passed over, while one present as "" makes the
    // settings invalid.
    struct Case {
        Settings settings;
        bool valid;
    } cases[] = {
        {{true, {}, {}, {}}, true},
        {{false, "192.168.1.10", "255.255.255.0", {}}, true},
        {{false, "192.168.1.10", "255.255.255.0", "192.168.1.1"}, true},
        {{false, "192.168.1.10", "255.255.255.0", "abc"}, false},
        {{false, "", {}, {}}, false},
        {{false, {}, "255.255.255.0", {}}, true},
        {{false, "10.0.0.300", "255.255.255.0", "10.0.0.1"}, false},
        {{false, "10.0.0.2", "255.255.255.0\nDNS=1.1.1.1", "10.0.0.1"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateNetworkSettings(c.settings), c.valid)
            << c.settings.ip.value_or("-") << " " << c.settings.mask.value_or("-") << " " << c.settings.gw.value_or("-");
    }
}

TEST(NetworkAddressTest, LocalAddressesLeaveOutLoopback) {
    const QString addresses = getLocalIpv4Addresses();
    // A machine with no address but loopback gives an empty text. Splitting that would yield one
    // empty element, which the address check refuses.
    if (addresses.isEmpty()) return;
    for (const QString& address : addresses.split(", ")) {
        EXPECT_TRUE(isValidIpAddress(address)) << address.toStdString();
        EXPECT_NE(address, "127.0.0.1");
    }
}

}  // namespace
