#include "CommandsFixture.h"

namespace {
const std::string kController = "/sys/devices/platform/soc@0/32c00000.bus/32e50000.usb/ci_hdrc.1/";
using UsbPortTest = CommandsFixture;
}  // namespace

TEST_F(UsbPortTest, DeviceNodesBelowTheRootHub) {
    EXPECT_EQ(outcome({"USB_PORT_TEST"}), (Outcome{"ERROR", "No Port (e.g. A1, A2 ) given as command argument."}));
    for (const QString port : {"a1", "A3", "A"}) {
        EXPECT_EQ(outcome({"USB_PORT_TEST", port}), (Outcome{"ERROR", "Invalid Port Name/Number (Supported A1 - A2)."}));
    }
    EXPECT_EQ(outcome({"USB_PORT_TEST", "A1"}), (Outcome{"ERROR", "Fs Error."})) << "no controller directory";
    write(kController + "usb1", "");  // a file is no root hub
    QDir().mkpath(QString::fromStdString(root() + kController + "usb1x"));
    QDir().mkpath(QString::fromStdString(root() + kController + "usb"));
    EXPECT_EQ(outcome({"USB_PORT_TEST", "A1"}), (Outcome{"ERROR", "Fs Error."}));

    QDir().mkpath(QString::fromStdString(root() + kController + "usb3/3-1/3-1.1"));
    EXPECT_EQ(outcome({"USB_PORT_TEST", "A1", "ignored"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    const QJsonObject empty = reply({"USB_PORT_TEST", "A2"});
    EXPECT_EQ(text(empty, "cmd_result"), "FAILED");
    EXPECT_EQ(text(empty, "debug_info"), "path: " + root() + kController + "usb3/3-1/3-1.2");
}
