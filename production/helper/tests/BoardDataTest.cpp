#include <gtest/gtest.h>

#include "Helper.h"
#include "PlatformStandIns.h"

using namespace korvane::tools::prod;

namespace {
class BoardHelpers : public PlatformStandIns {
protected:
    void SetUp() override {
        PlatformStandIns::SetUp();
        recordingStandIn("korvane-wirecli");
        recordingStandIn("korvane-flashkit", {"/usr/bin/korvane-flashkit"});
        wirecli = root + "/standins/korvane-wirecli";
        flashkit = root + "/standins/korvane-flashkit";
        fs::create_directories(root + "/mnt/emmc_config/prod_flags");
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    std::string wirecli;
    std::string flashkit;
};
}  // namespace

TEST_F(BoardHelpers, BulpConfigurationRunsOnceUnlessForced) {
    const std::string config = root + "/bulp config/kvn_bulp_config_default.json";
    testing::internal::CaptureStderr();
    BulpConfigurationResult result = Helper::SetupBulpConfiguration(config, "SETUP: ", false);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(calls("sudo").back(), wirecli + "\t-t\t" + root + "/dev/ttymxc0\t-b\t" + config)
        << "the path with a blank stays one argument";
    EXPECT_TRUE(Helper::IsBulpConfigured());
    EXPECT_TRUE(contains(log, "SETUP: Bulp configured flag set successfully."));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(Helper::SetupBulpConfiguration(config, "SETUP: ", false).ok);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls("korvane-wirecli").size(), 1u) << "a configured board is skipped";
    EXPECT_TRUE(contains(log, "SETUP: Bulp configured flag is already set, skipping Bulp configuration."));

    answer("korvane-wirecli", "exit", "3");
    testing::internal::CaptureStderr();
    result = Helper::SetupBulpConfiguration(config, "SETUP: ", true);
    log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Failed to execute the Bulp configuration command. Execution: Succeeded, Exit code: 3");
    EXPECT_TRUE(contains(log, "SETUP: Bulp configured flag is not set, setting it now."));
    EXPECT_EQ(calls("korvane-wirecli").size(), 2u);

    fs::remove_all(root + "/mnt/emmc_config/prod_flags");
    fs::remove(state + "/korvane-wirecli.exit");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Helper::SetupBulpConfiguration(config, "", false).ok) << "a flag that cannot be set only warns";
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Failed to set the Bulp configured flag."));
}

TEST_F(BoardHelpers, BulpProductionDataReplies) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> replies = {
        {R"({"cmd_execution_status":"SUCCESSFUL","result_any":{"pcb_sn":"78033570"}})", "78033570"},
        {R"({"result_any":{"pcb_sn":78033570}})", std::nullopt},
        {R"({"cmd_result":"PASSED"})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [reply, expected] : replies) {
        answer("korvane-wirecli", "stdout", reply);
        EXPECT_EQ(Helper::ReadBulpProductionData(), expected) << reply;
    }
    EXPECT_EQ(calls("korvane-wirecli").back(), "-t\t" + root + "/dev/ttymxc0\t-c\t3");
    answer("korvane-wirecli", "exit", "2");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helper::HasBulpProductionData());
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(),
                         "Failed to read Bulp production data. Process exit code: 2"));
}

TEST_F(BoardHelpers, BulpProductionDataWriteNeedsAPassedReply) {
    write("/sys/devices/soc0/serial_number", "b5b2d96a62\n");
    answer("korvane-wirecli", "stdout", R"( {"cmd_execution_status":"SUCCESSFUL","cmd_result":"PASSED"} )");
    EXPECT_TRUE(Helper::WriteBulpProductionData());
    EXPECT_EQ(calls("korvane-wirecli").back(),
              "-t\t" + root + "/dev/ttymxc0\t-c\t11\t-1\t82362\t-2\t18082025\t-3\t78033570");
    for (const std::string reply : {R"({"cmd_execution_status":"SUCCESSFUL","cmd_result":"FAILED"})",
                                    R"({"cmd_execution_status":"successful","cmd_result":"PASSED"})", "[]"}) {
        answer("korvane-wirecli", "stdout", reply);
        EXPECT_FALSE(Helper::WriteBulpProductionData()) << reply;
    }
}

TEST_F(BoardHelpers, VexProductionData) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helper::ReadVexProductionData(2).has_value());
    EXPECT_FALSE(Helper::WriteVexProductionData(2));
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Invalid VEX board number: 2"));
    EXPECT_TRUE(calls("korvane-flashkit").empty()) << "board 2 starts no child";

    const std::vector<std::pair<std::string, std::optional<std::string>>> answers = {
        {"  I.26#_82362_18.08.2025_78033570_1\n", "82362_18.08.2025_78033570_1"},
        {"I.26#_", std::nullopt},
        {"I.27#_82362", std::nullopt},
    };
    for (const auto& [output, expected] : answers) {
        answer("korvane-flashkit", "stdout", output);
        EXPECT_EQ(Helper::ReadVexProductionData(1), expected) << output;
    }
    EXPECT_EQ(calls("sudo").back(), "-u\tinstrument\t" + flashkit + "\t-p\t" + root + "/dev/ttyACM1\t--sendCmdVEX\tA.2006");

    write("/sys/devices/soc0/serial_number", "b5b2d96a62\n");
    fs::remove(state + "/korvane-flashkit.calls");
    EXPECT_TRUE(Helper::WriteVexProductionData(1));
    EXPECT_EQ(calls("korvane-flashkit"),
              (std::vector<std::string>{"-p\t" + root + "/dev/ttyACM1\t--sendCmdVEX\tA.1000",
                                        "-p\t" + root + "/dev/ttyACM1\t--sendCmdVEX\tA.2007#82362_18.08.2025_78033570_1"}));
    answer("korvane-flashkit", "exit", "1");
    EXPECT_FALSE(Helper::WriteVexProductionData(0));
    EXPECT_EQ(calls("korvane-flashkit").size(), 3u) << "a refused test mode sends nothing more";
}

TEST_F(BoardHelpers, FirmwareVersions) {
    answer("korvane-flashkit", "stdout", "Connecting\nSoftware Version: \n  Software Version:  3.1.0  \nSoftware Version: 9\n");
    EXPECT_EQ(Helper::GetFwVersion("VEX", root + "/dev/ttyACM0"), "3.1.0");
    EXPECT_EQ(calls("korvane-flashkit").back(), "-t\tVEX\t-p\t" + root + "/dev/ttyACM0\t--getFwVersion");
    answer("korvane-flashkit", "stdout", "Software Version:   \n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helper::GetFwVersion("BULP", "/dev/x").has_value());
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(),
                         "Helper::GetFwVersion: could not parse version from output: Software Version:   \n"));

    answer("korvane-flashkit", "stdout", "Software Version: 1,4,2\n");
    EXPECT_EQ(Helper::GetBulpFwVersion(), "142");
    EXPECT_EQ(calls("korvane-flashkit").back(), "--getFwVersion\t-p\t" + root + "/dev/ttymxc0\t-t\tBULP");
    EXPECT_EQ(Helper::GetVexFwVersion(5), "142") << "any board number is passed on";
    EXPECT_EQ(calls("korvane-flashkit").back(), "--getFwVersion\t-p\t" + root + "/dev/ttyACM5");
    answer("korvane-flashkit", "exit", "4");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helper::GetVexFwVersion(0).has_value());
    EXPECT_FALSE(Helper::GetFwVersion("VEX", "/dev/y").has_value());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "Failed to read VEX firmware version. Process exit code: 4"));
    EXPECT_TRUE(contains(log, "Helper::GetFwVersion: failed to query VEX on /dev/y. exit code: 4"));
}

TEST_F(BoardHelpers, FirmwareManifests) {
    const std::string manifest = "/usr/share/korvane/firmware/bulp/kvn_fw_manifest.json";
    EXPECT_FALSE(Helper::GetFirmwareManifest("bulp").has_value());
    const std::vector<std::pair<std::string, bool>> texts = {
        {R"({"target_board":"bulp","fw_file_name":"bulp.srec","fw_version":"1.2","hash":"ab","comments":"c"})", true},
        {R"({"targetBoard":"bulp","fwFileName":"bulp.srec","fwVersion":"1.2","hash":"ab","fwFileSize":"10"})", true},
        {R"({"target_board":"bulp","fw_version":"1.2","extra":1})", false},
        {R"({"target_board":"BULP","fw_version":"1.2"})", false},
        {"{", false},
    };
    for (const auto& [text, readable] : texts) {
        write(manifest, text);
        const auto parsed = Helper::GetFirmwareManifest("bulp");
        EXPECT_EQ(parsed.has_value(), readable) << text;
        if (parsed) { EXPECT_EQ(parsed->fw_file_name(), "bulp.srec"); }
    }
}

TEST_F(BoardHelpers, FirmwareUpdateScriptArgumentsAndResult) {
    unsetenv(korvane::utils::ProgramTable::PROGRAM_DIR_VARIABLE);  // the board's own script, no stand-in
    const std::string directory = root + "/usr/share/korvane/firmware/vex/";
    write("/usr/share/korvane/firmware/vex/kvn_fw_update.sh",
          "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\nexit \"$(cat \"$(dirname \"$0\")/code\")\"\n");
    fs::permissions(directory + "kvn_fw_update.sh", fs::perms::owner_all);
    FirmwareManifest manifest;
    manifest.set_target_board("vex");
    manifest.set_fw_file_name("vex fw.srec");
    write("/usr/share/korvane/firmware/vex/code", "0");
    EXPECT_TRUE(Helper::RunFirmwareUpdateScript(manifest, std::string("1")));
    std::string args;
    Helper::ReadFileToString(directory + "args", args);
    EXPECT_EQ(args, directory + "kvn_fw_manifest.json\n" + directory + "vex fw.srec\n1\n");
    write("/usr/share/korvane/firmware/vex/code", "7");
    EXPECT_FALSE(Helper::RunFirmwareUpdateScript(manifest, std::nullopt));
    Helper::ReadFileToString(directory + "args", args);
    EXPECT_EQ(args, directory + "kvn_fw_manifest.json\n" + directory + "vex fw.srec\n");
    manifest.set_target_board("bulp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Helper::RunFirmwareUpdateScript(manifest, std::nullopt));
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(),
                         "Helper::RunFirmwareUpdateScript: failed to start update script."));
}
