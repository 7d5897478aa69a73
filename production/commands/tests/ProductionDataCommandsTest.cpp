/*
 * Covers the commands for board serial numbers, crypto ID files, reboot and tool version, using
 * files below the fake root and prepared program answers. Each test moves from missing input
 * towards complete input, so the failing cases must run before the answers or files they lack are
 * supplied. Recorded calls confirm the port, the arguments and the services touched on the way.
 */
#include <algorithm>

#include "CommandsFixture.h"

namespace {
class ProductionDataCommands : public CommandsFixture {
protected:
    const std::string sshPath = "/mnt/emmc_config/crypto_id/kvn_ssh_key.pub.b64";
    const std::string rsaPath = "/mnt/emmc_config/crypto_id/kvn_rsa_key.public.pem.b64";
};
}  // namespace

TEST_F(ProductionDataCommands, BoardSerialsWithTheFixedDate) {
    write("/sys/devices/soc0/serial_number", " 0a1b2c3d\n");
    // BULP and VEX2 fail here because their programs have no answer yet. The trailing space in
    // \"BULP \" shows that arguments are not trimmed, while the serial read from the file is.
    const std::vector<std::pair<QStringList, Outcome>> cases = {
        {{"GET_PRODUCTION_DATA"}, {"ERROR", "No argument provided"}},
        {{"GET_PRODUCTION_DATA", "mainboard"}, {"ERROR", "Invalid argument"}},
        {{"GET_PRODUCTION_DATA", "BULP "}, {"ERROR", "Invalid argument"}},
        {{"GET_PRODUCTION_DATA", "MAINBOARD", "ignored"}, {"SUCCESSFUL", "0a1b2c3d,18.08.2025"}},
        {{"GET_PRODUCTION_DATA", "BULP"}, {"ERROR", "Failed to read serial number"}},
        {{"GET_PRODUCTION_DATA", "VEX2"}, {"ERROR", "Failed to read serial number"}},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    answer("korvane-wirecli", "stdout", R"({"cmd_execution_status":"SUCCESSFUL","result_any":{"pcb_sn":"4711"}})");
    EXPECT_EQ(outcome({"GET_PRODUCTION_DATA", "BULP"}), (Outcome{"SUCCESSFUL", "4711,18.08.2025"}));
    EXPECT_EQ(calls("korvane-wirecli").back(), "-t\t" + root() + "/dev/ttymxc0\t-c\t3");
    // The text up to \"#_\" and the line end are dropped; everything between them is returned as
    // the serial, followed by the fixed date.
    answer("korvane-flashkit", "stdout", "I.26#_82362_18.08.2025_12345678_0\n");
    EXPECT_EQ(outcome({"GET_PRODUCTION_DATA", "VEX1"}),
              (Outcome{"SUCCESSFUL", "82362_18.08.2025_12345678_0,18.08.2025"}));
    EXPECT_EQ(calls("korvane-flashkit").back(), "-p\t" + root() + "/dev/ttyACM0\t--sendCmdVEX\tA.2006");
    // VEX2 failed and VEX1 succeeded, so the service is stopped in either case, and the commands
    // do not start it again.
    const auto systemctl = calls("systemctl");
    EXPECT_EQ(std::count(systemctl.begin(), systemctl.end(), "stop\tkorvane-probelinkd.service"), 2)
        << "both VEX runs stop the sensor manager";
    EXPECT_EQ(std::count(systemctl.begin(), systemctl.end(), "start\tkorvane-probelinkd.service"), 0);
}

TEST_F(ProductionDataCommands, CryptoIdFiles) {
    // Unreadable files are a result, not an execution error: the status stays SUCCESSFUL and the
    // result says FAILED, with the reason in debug_info.
    EXPECT_EQ(outcome({"GET_CRYPTO_ID"}), (Outcome{"SUCCESSFUL", "FAILED"}));
    EXPECT_EQ(text(reply({"GET_CRYPTO_ID"}), "debug_info"),
              "failed to read both crypto ID files: " + root() + sshPath + ", " + root() + rsaPath);
    // An empty file counts as read, so the message now names only the ssh key file.
    write(rsaPath, "");
    EXPECT_EQ(text(reply({"GET_CRYPTO_ID"}), "debug_info"), "failed to read ssh key file: " + root() + sshPath);
    EXPECT_EQ(text(reply({"GET_CRYPTO_ID"}), "cmd_result"), "FAILED");
    write(sshPath, "c3No\n");
    // Contents are inserted unchanged: the line end stays inside the parentheses and an empty file
    // leaves them empty.
    EXPECT_EQ(outcome({"GET_CRYPTO_ID", "x"}), (Outcome{"SUCCESSFUL", "ssh_pub:(c3No\n) , rsa_pub:()"}));
    QFile::remove(QString::fromStdString(root() + rsaPath));
    EXPECT_EQ(text(reply({"GET_CRYPTO_ID"}), "debug_info"), "failed to read rsa key file: " + root() + rsaPath);
}

TEST_F(ProductionDataCommands, RebootAndCliVersion) {
    EXPECT_EQ(outcome({"DEVICE_REBOOT"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    // The reboot is scheduled two seconds ahead, which leaves the command time to send its reply.
    EXPECT_EQ(calls("systemd-run").back(), "--on-active=2s\t" + root() + "/programs/systemctl\treboot");
    answer("systemd-run", "exit", "1");
    EXPECT_EQ(outcome({"DEVICE_REBOOT"}), (Outcome{"ERROR", "Reboot failed"}));
    EXPECT_EQ(outcome({"GET_CLI_VERSION"}), (Outcome{"SUCCESSFUL", "2.2.4"}));
    // Even an empty argument counts as one.
    EXPECT_EQ(outcome({"GET_CLI_VERSION", ""}), (Outcome{"ERROR", "GET_CLI_VERSION takes no arguments"}));
}
