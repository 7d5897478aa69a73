#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <algorithm>

#include "CommandsFixture.h"

namespace {

const std::string kHint =
    " (if a board is attached, the port may be in use by korvane-probelinkd \xE2\x80\x94 stop that service and retry)";

std::string sha256Hex(const std::string& content) {
    Poco::SHA2Engine engine;
    engine.update(content);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

// Firmware directories below the root prefix; the update script records its arguments and makes
// the recording korvane-flashkit announce the version it was given in <dir>/flashes.
class FirmwareCommands : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        withoutStandIn("kvn_fw_update.sh");  // each firmware directory holds its own script here
    }
    void firmware(const std::string& board, const std::string& targetBoard, const std::string& version,
                  const std::string& hash) const {
        const std::string dir = "/usr/share/korvane/firmware/" + board + "/";
        write(dir + "fw.srec", "S00F000068656C6C6F\n");
        write(dir + "kvn_fw_manifest.json", R"({"target_board":")" + targetBoard + R"(","fw_file_name":"fw.srec",)" +
                                                R"("fw_version":")" + version + R"(","hash":")" + hash + R"("})");
        plant(dir + "kvn_fw_update.sh",
              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
              "[ -f \"$(dirname \"$0\")/flashes\" ] && printf 'Software Version: %s\\n' \"$(cat \"$(dirname \"$0\")/flashes\")\" > \"" +
                  state() + "/korvane-flashkit.stdout\"\nexit 0");
    }
    std::string goodHash() const { return sha256Hex("S00F000068656C6C6F\n"); }
    void announces(const std::string& version) const { answer("korvane-flashkit", "stdout", "Software Version: " + version + "\n"); }
    std::string scriptArguments(const std::string& board) const {
        std::string text;
        std::ifstream in(root() + "/usr/share/korvane/firmware/" + board + "/args");
        std::getline(in, text, '\0');
        return text;
    }
};

}  // namespace

TEST_F(FirmwareCommands, VersionQueries) {
    const std::vector<std::pair<QStringList, Outcome>> refused = {
        {{"GET_FW_VERSION"}, {"ERROR", "Expected exactly one board argument <BULP|VEX1|VEX2>."}},
        {{"GET_FW_VERSION", "VEX1", "VEX2"}, {"ERROR", "Expected exactly one board argument <BULP|VEX1|VEX2>."}},
        {{"GET_FW_VERSION", "VEX"}, {"ERROR", "Unrecognized board 'VEX'. Expected BULP, VEX1, or VEX2."}},
        {{"GET_FW_VERSION", "bulp"}, {"ERROR", "Unrecognized board 'bulp'. Expected BULP, VEX1, or VEX2."}},
    };
    for (const auto& [arguments, expected] : refused) EXPECT_EQ(outcome(arguments), expected);
    EXPECT_TRUE(calls("korvane-flashkit").empty());

    announces(" 1.4.0 ");
    EXPECT_EQ(outcome({"GET_FW_VERSION", "BULP"}), (Outcome{"SUCCESSFUL", "1.4.0"}));
    EXPECT_EQ(calls("korvane-flashkit").back(), "-t\tBULP\t-p\t" + root() + "/dev/ttymxc0\t--getFwVersion");
    answer("korvane-flashkit", "exit", "1");
    EXPECT_EQ(outcome({"GET_FW_VERSION", "VEX1"}),
              (Outcome{"ERROR", "Failed to read VEX1 firmware version on " + root() + "/dev/ttyACM0" + kHint}));
    EXPECT_EQ(outcome({"GET_FW_VERSION", "BULP"}),
              (Outcome{"ERROR", "Failed to read BULP firmware version on " + root() + "/dev/ttymxc0"}));
}

TEST_F(FirmwareCommands, BulpUpgradeIsVersionGatedHashCheckedAndReadBack) {
    std::string upperHash = goodHash();
    std::transform(upperHash.begin(), upperHash.end(), upperHash.begin(), ::toupper);
    firmware("bulp", "bulp", "1.4.0", upperHash);
    announces("1.4.0");
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(scriptArguments("bulp"), "") << "an equal version starts no update";

    announces("1.4.0 beta");
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"ERROR", "Firmware update failed for BULP."}))
        << "a script that ends with 0 without flashing";
    const std::string dir = root() + "/usr/share/korvane/firmware/bulp/";
    EXPECT_EQ(scriptArguments("bulp"), dir + "kvn_fw_manifest.json\n" + dir + "fw.srec\n") << "no extra argument";

    write("/usr/share/korvane/firmware/bulp/flashes", "1.4.0");
    announces("1.3.9");
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"SUCCESSFUL", "PASSED"}));

    QFile::remove(QString::fromStdString(dir + "args"));
    announces("1.3.9");
    firmware("bulp", "bulp", "1.4.0", std::string(64, 'a'));
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"ERROR", "Firmware file does not match its manifest for BULP."}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "args"))) << "nothing started";
}

TEST_F(FirmwareCommands, VexBoardsByPresence) {
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX"}), (Outcome{"ERROR", "No VEX boards present."}));
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX2"}), (Outcome{"ERROR", "VEX2 not present at " + root() + "/dev/ttyACM1."}));
    EXPECT_EQ(outcome({"UPGRADE_FW", "vex"}),
              (Outcome{"ERROR", "Unrecognized board 'vex'. Expected BULP, VEX, VEX1, or VEX2."}));
    firmware("vex", "vex", "2.0.0", goodHash());
    write("/dev/ttyACM1", "");
    announces("2.0.0");
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(calls("korvane-flashkit").size(), 1u) << "only the present VEX2 is examined";

    write("/usr/share/korvane/firmware/vex/flashes", "2.0.0");
    announces("1.0.0");
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX2"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(scriptArguments("vex").substr(scriptArguments("vex").rfind("fw.srec\n")), "fw.srec\n1\n");

    write("/dev/ttyACM0", "");
    answer("korvane-flashkit", "exit", "1");
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX"}),
              (Outcome{"ERROR", "Could not read VEX1 firmware version on " + root() + "/dev/ttyACM0" + kHint +
                                    "; Could not read VEX2 firmware version on " + root() + "/dev/ttyACM1" + kHint}));
    firmware("vex", "VEX", "2.0.0", goodHash());
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX1"}), (Outcome{"ERROR", "No firmware manifest found for VEX1."}));
}
