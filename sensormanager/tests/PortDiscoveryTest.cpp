#include "VEX_Comm/PortDiscovery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(PortDiscovery, ParseUsbLocation) {
    VEX_ADAPTER_PORT port;
    ASSERT_TRUE(ParseUsbLocation("/dev/serial/by-path/platform-xhci-usb-0:1.3:1.0-port0", port));
    EXPECT_EQ(port.usbPath, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(ParseUsbLocation("platform-xhci-usb-0:1.3-port0", port));
    EXPECT_FALSE(ParseUsbLocation("platform-xhci-0:1.3:1.0", port));
    EXPECT_FALSE(ParseUsbLocation("platform-usb-0:1.x:1.0-port0", port));
}

TEST(PortDiscovery, FindsAdaptersByProductOrderedByUsbPath) {
    char pattern[] = "/tmp/korvane-bypath.XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    auto link = [&](const std::string& name, const std::string& target) { fs::create_symlink(target, root / name); };
    link("pci-usb-0:1.4:1.0-port0", "/dev/ttyUSB4");
    link("pci-usb-0:1.3:1.0-port0", "/dev/ttyUSB3");
    link("pci-usb-0:1.2.1:1.0-port0", "/dev/ttyUSB21");
    link("pci-usb-0:1:1.0-port0", "/dev/ttyUSB1");
    link("pci-usb-0:1.5:1.0-port0", "/dev/ttyOTHER");
    link("pci-usb-0:1.6:1.0-port0", "/tmp/outside");
    link("pci-usb-0:1.7-port0", "/dev/ttyONECOLON");
    // The device manager's links are relative; one of them leads to a real pseudo-terminal.
    const int pty = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty, 0);
    ASSERT_EQ(::grantpt(pty), 0);
    ASSERT_EQ(::unlockpt(pty), 0);
    const fs::path terminal = ::ptsname(pty);
    link("pci-usb-0:1.8:1.0-port0", fs::relative(terminal, root).string());
    link("pci-usb-0:1.9:1.0-port0", "../outside");
    SetSerialByPathRoot(root.string());
    SetUsbIdentifierLookup([](const std::string& name) {
        UsbIdentifiers ids;
        ids.vendor = 0x1234;
        if (name != "ttyOTHER") ids.product = kAdapterProductId;
        return ids;
    });
    const auto ports = FindAdapterPorts({}, {kAdapterProductId});
    std::vector<std::string> names;
    for (const auto& p : ports) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ttyUSB1", "ttyUSB21", "ttyUSB3", "ttyUSB4",
                                               terminal.lexically_relative("/dev").string()}));
    EXPECT_TRUE(FindAdapterPorts({0x9999}, {}).empty());
    SetSerialByPathRoot((root / "missing").string());
    EXPECT_TRUE(FindAdapterPorts({}, {}).empty());
    SetSerialByPathRoot("");
    SetUsbIdentifierLookup(nullptr);
    ::close(pty);
    fs::remove_all(root);
}
