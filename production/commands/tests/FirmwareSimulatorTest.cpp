// UPGRADE_FW and GET_FW_VERSION end to end: kvn_factoryprobe with the platform's update-script
// stand-in and the real korvane-flashkit against korvane-sim's power board and adapter, each
// programmed through its bootloader.
#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <memory>

#include "ChildProcess.h"
#include "CommandsFixture.h"
#include "SRecordImages.h"

namespace {

using korvane::flashkit::testing::firmwareBytes;
using korvane::testing::ChildProcess;

class FirmwareOnTheSimulator : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        namespace fs = std::filesystem;
        fs::remove(programs() + "/korvane-flashkit");
        fs::create_symlink(KORVANE_FLASHKIT_PATH, programs() + "/korvane-flashkit");
        sim = std::make_unique<ChildProcess>(
            KORVANE_SIM_PATH, std::vector<std::string>{"--adapters", "1", "--bulp", "version=1.0.0", "--link-dir",
                                                       root() + "/sim", "--control", root() + "/sim.ctl"});
        ASSERT_TRUE(sim->waitFor("ready", std::chrono::seconds(10))) << sim->output();
        fs::create_directories(root() + "/dev");
        fs::create_symlink(sim->valueOf("bulp"), root() + "/dev/ttymxc0");
        fs::create_symlink(sim->valueOf("uartA"), root() + "/dev/ttyACM0");
    }
    void TearDown() override {
        sim.reset();
        CommandsFixture::TearDown();
    }
    // The board's firmware directory with an image of the version and its manifest.
    void firmware(const std::string& board, const std::string& version) {
        const std::string image = images.image(board, firmwareBytes("v" + version, 3000), 0x08004000, {"-address-length=4"});
        std::ifstream in(image, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Poco::SHA2Engine engine;
        engine.update(content);
        const std::string dir = "/usr/share/korvane/firmware/" + board + "/";
        write(dir + "fw.srec", content);
        write(dir + "kvn_fw_manifest.json", R"({"target_board":")" + board + R"(","fw_file_name":"fw.srec","fw_version":")" +
                                                version + R"(","hash":")" +
                                                Poco::DigestEngine::digestToHex(engine.digest()) + R"("})");
    }

    std::unique_ptr<ChildProcess> sim;
    korvane::flashkit::testing::SRecordImages images;
};

}  // namespace

TEST_F(FirmwareOnTheSimulator, PowerBoardIsUpdatedOnceAndAnnouncesTheManifestVersion) {
    EXPECT_EQ(outcome({"GET_FW_VERSION", "BULP"}), (Outcome{"SUCCESSFUL", "1.0.0"}));
    firmware("bulp", "2.3.4");
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"SUCCESSFUL", "PASSED"})) << sim->output();
    const std::string dir = root() + "/usr/share/korvane/firmware/bulp/";
    EXPECT_EQ(calls("kvn_fw_update.sh"), (std::vector<std::string>{dir + "kvn_fw_manifest.json\t" + dir + "fw.srec"}));
    EXPECT_EQ(outcome({"GET_FW_VERSION", "BULP"}), (Outcome{"SUCCESSFUL", "2.3.4"}));
    EXPECT_EQ(outcome({"UPGRADE_FW", "BULP"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(calls("kvn_fw_update.sh").size(), 1u) << "the board already runs the manifest's version";
}

TEST_F(FirmwareOnTheSimulator, AdapterBoardIsUpdatedThroughItsPort) {
    const Outcome before = outcome({"GET_FW_VERSION", "VEX1"});
    ASSERT_EQ(before.first, "SUCCESSFUL") << before.second;
    ASSERT_NE(before.second, "1.4.0");
    firmware("vex", "1.4.0");
    EXPECT_EQ(outcome({"UPGRADE_FW", "VEX"}), (Outcome{"SUCCESSFUL", "PASSED"})) << "only VEX1 is present";
    const std::string dir = root() + "/usr/share/korvane/firmware/vex/";
    EXPECT_EQ(calls("kvn_fw_update.sh"),
              (std::vector<std::string>{dir + "kvn_fw_manifest.json\t" + dir + "fw.srec\t0"}));
    EXPECT_EQ(outcome({"GET_FW_VERSION", "VEX1"}), (Outcome{"SUCCESSFUL", "1.4.0"}));
}
