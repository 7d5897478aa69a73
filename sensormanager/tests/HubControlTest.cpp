#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/ExternalPrograms.h"
#include "VEX_Comm/HubControl.h"
#include "VEX_Comm/PortDiscovery.h"
#include "VEX_Comm/SimpleSerial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(HubControl, UhubctlRunsThroughSudoWithAnArgumentVector) {
    char pattern[] = "/tmp/korvane-hub.XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const fs::path standIn = dir / "sudo";
    std::ofstream(standIn) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << (dir / "args").string()
                           << "; done\necho '  Port 3: 0103 power enable connect'\n";
    fs::permissions(standIn, fs::perms::owner_all);
    const ExternalPrograms saved = Programs();
    Programs().sudo = standIn.string();
    UhubctlHubControl hub;
    EXPECT_NE(hub.Run(3, false).find("power enable connect"), std::string::npos);
    hub.Run(4, true);
    Programs() = saved;
    std::ifstream in(dir / "args");
    std::stringstream args;
    args << in.rdbuf();
    EXPECT_EQ(args.str(), "/usr/sbin/uhubctl\n-L\n2\n-p\n3\n-a\ncycle\n/usr/sbin/uhubctl\n-L\n2\n-p\n4\n");
    fs::remove_all(dir);
}

namespace {
class RecordingHub : public IHubControl {
public:
    std::string Run(unsigned hubPort, bool queryOnly) override {
        calls.push_back((queryOnly ? "query " : "cycle ") + std::to_string(hubPort));
        return "  Port " + std::to_string(hubPort) + ": 0103 power enable connect\n";
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST(AdapterReset, PowerCycleFindsTheAdapterAgainUnderItsNewName) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    char pattern[] = "/tmp/korvane-reset.XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    fs::create_symlink(slave, dir / "platform-usb-0:1.3:1.0-port0");
    SetSerialByPathRoot(dir.string());
    SetUsbIdentifierLookup([](const std::string&) {
        UsbIdentifiers ids;
        ids.product = kAdapterProductId;
        return ids;
    });
    auto hub = std::make_shared<RecordingHub>();
    SetHubControl(hub);
    SetPortName(0, "ttyUSB-old");
    EXPECT_TRUE(ResetAdapterPort(0));
    EXPECT_EQ(GetPortName(0), slave.substr(5));
    ASSERT_GE(hub->calls.size(), 2u);
    EXPECT_EQ(hub->calls[0], "cycle 3");
    EXPECT_EQ(hub->calls[1], "query 3");
    EXPECT_EQ(AutoSelectPort(1), slave.substr(5));  // one adapter: both indices name it
    EXPECT_EQ(FindPortByHubPort(4), "");

    hub->calls.clear();
    EXPECT_FALSE(ResetAdapterPort(2));
    EXPECT_TRUE(hub->calls.empty());
    SetHubControl(nullptr);
    SetSerialByPathRoot("");
    SetUsbIdentifierLookup(nullptr);
    ::close(master);
    fs::remove_all(dir);
}
