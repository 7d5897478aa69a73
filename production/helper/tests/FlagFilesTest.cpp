#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Helper.h"
#include "PlatformStandIns.h"

using namespace korvane::tools::prod;

namespace {
struct FlagCase {
    std::string file;
    std::function<bool()> test;
    std::function<bool()> set;
    bool synced;
};
}  // namespace

namespace {
// sync is run through sudo with no argument of its own.
std::size_t syncCount(const std::vector<std::string>& sudoCalls, const std::string& sync) {
    return static_cast<std::size_t>(std::count(sudoCalls.begin(), sudoCalls.end(), sync));
}
}  // namespace

TEST_F(PlatformStandIns, FlagFilesLieAtTheirSharedPathsAndSyncWhereNeeded) {
    const std::string flags = "/mnt/emmc_config/prod_flags/";
    const std::vector<FlagCase> cases = {
        {flags + ".korvane-sysinit-performed", Helper::IsSysinitPerformed, Helper::SetSysinitPerformed, true},
        {flags + ".korvane-provisioning-finalized", Helper::IsProvisioningFinalized, Helper::SetProvisioningFinalized,
         true},
        {flags + ".korvane-endtest-performed", Helper::IsEndtestPerformed, Helper::SetEndtestPerformed, true},
        {flags + ".korvane-swupdate-performed", Helper::IsSwupdatePerformed, Helper::SetSwupdatePerformed, true},
        {flags + ".korvane-firmware-update-performed", [] { return Helper::IsFirmwareUpdatePerformed(); },
         [] { return Helper::SetFirmwareUpdatePerformed(); }, false},
        {flags + ".korvane-firmware-update-performed_BULP", [] { return Helper::IsFirmwareUpdatePerformed("BULP"); },
         [] { return Helper::SetFirmwareUpdatePerformed("BULP"); }, false},
        {flags + ".korvane-bulp-configured", Helper::IsBulpConfigured, Helper::SetBulpConfigured, false},
    };
    for (const auto& flag : cases) EXPECT_FALSE(flag.set()) << "no flag directory: " << flag.file;
    fs::create_directories(root + flags);
    for (const auto& flag : cases) {
        EXPECT_FALSE(flag.test()) << flag.file;
        const std::size_t syncsBefore = syncCount(calls("sudo"), bin("sync"));
        EXPECT_TRUE(flag.set()) << flag.file;
        EXPECT_TRUE(fs::is_regular_file(root + flag.file)) << flag.file;
        EXPECT_EQ(fs::file_size(root + flag.file), 0u);
        EXPECT_TRUE(flag.test()) << flag.file;
        EXPECT_EQ(syncCount(calls("sudo"), bin("sync")) - syncsBefore, flag.synced ? 1u : 0u) << flag.file;
    }

    EXPECT_FALSE(Helper::IsDbInitialized());
    write("/media/data/prod_flags/.korvane-db-initialized", "");
    EXPECT_TRUE(Helper::IsDbInitialized());
    EXPECT_FALSE(Helper::HasMmcblk1Device());
    write("/dev/mmcblk1", "");
    EXPECT_TRUE(Helper::HasMmcblk1Device());
}

TEST_F(PlatformStandIns, RootfsIdFileAndRemoveFile) {
    const std::string idFile = root + "/mnt/emmc_config/prod_flags/.korvane_swupdate_updated_rootfs_id";
    fs::create_directories(fs::path(idFile).parent_path());
    EXPECT_FALSE(Helper::ClearSwupdateUpdatedRootfsId());
    EXPECT_EQ(syncCount(calls("sudo"), bin("sync")), 0u) << "nothing removed, nothing synced";
    ASSERT_TRUE(Helper::WriteSwupdateUpdatedRootfsId(QString::fromUtf8("rootfs-\xc3\xa4")));
    std::string content;
    ASSERT_TRUE(Helper::ReadFileToString(idFile, content));
    EXPECT_EQ(content, "rootfs-\xc3\xa4") << "no line feed added";
    EXPECT_TRUE(Helper::HasSwupdateUpdatedRootfsId());
    EXPECT_TRUE(Helper::ClearSwupdateUpdatedRootfsId());
    EXPECT_EQ(syncCount(calls("sudo"), bin("sync")), 2u);
    EXPECT_FALSE(Helper::HasSwupdateUpdatedRootfsId());

    content = "kept";
    EXPECT_FALSE(Helper::ReadFileToString(root + "/missing", content));
    EXPECT_EQ(content, "kept");
    EXPECT_FALSE(Helper::RemoveFile(root + "/missing"));
    fs::create_directories(root + "/full/child");
    EXPECT_FALSE(Helper::RemoveFile(root + "/full")) << "a directory with content is not removed";
}

TEST_F(PlatformStandIns, SocSerialConversions) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"1a\n", "26"},
        {"  0x00ff \n", "255"},
        {"ffffffffffffffff", "18446744073709551615"},
        {"10000000000000000", std::nullopt},  // beyond 64 bits
        {"zz", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [content, expected] : cases) {
        write("/sys/devices/soc0/serial_number", content);
        EXPECT_EQ(Helper::GetSocSerialDecimal(), expected) << content;
    }
    write("/sys/devices/soc0/serial_number", " \n");
    EXPECT_EQ(Helper::ReadSocSerialNumber(), "") << "white space only reads as an empty text";

    write("/sys/devices/soc0/serial_number", "b5b2d96a62\n");  // 780389673570
    EXPECT_EQ(Helper::MakeProductionSerial(), "78033570");
    write("/sys/devices/soc0/serial_number", "f4240\n");  // 1000000: seven digits
    testing::internal::CaptureStderr();
    EXPECT_EQ(Helper::MakeProductionSerial(), "12345678");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to format SOC serial number, using default value."),
              std::string::npos);
    fs::remove(root + "/sys/devices/soc0/serial_number");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Helper::MakeProductionSerial(), "12345678");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to read SOC serial number, using default value."),
              std::string::npos);
}

TEST_F(PlatformStandIns, DataPartitionAndServerUnits) {
    const std::string units = state + "/units/";
    fs::create_directories(units);
    const auto unitState = [&](const std::string& unit, const std::string& value) {
        std::ofstream(units + unit + ".state") << value << "\n";
    };
    EXPECT_FALSE(Helper::IsDataPartitionMounted());
    unitState("media-data.mount", "active");
    EXPECT_TRUE(Helper::IsDataPartitionMounted());
    EXPECT_FALSE(Helper::IsDataPartitionReady()) << "the SD-card flag is missing";
    write("/media/data/prod_flags/.korvane-sdcard-initialized", "");
    EXPECT_TRUE(Helper::IsDataPartitionReady());
    EXPECT_TRUE(Helper::MountDataPartition(0));
    const auto sequence = calls("systemctl");
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(sequence[sequence.size() - 3], "reset-failed\tmedia-data.mount");
    EXPECT_EQ(sequence[sequence.size() - 2], "start\tmedia-data.mount");
    EXPECT_EQ(sequence.back(), "is-active\tmedia-data.mount");
    EXPECT_TRUE(Helper::UnmountDataPartition(0)) << "the stand-in's stop leaves the unit inactive";
    unitState("postgresql", "active");
    EXPECT_TRUE(Helper::IsPostgresqlActive());
    EXPECT_TRUE(Helper::StopPostgresql());
    EXPECT_EQ(calls("systemctl").back(), "stop\tpostgresql");
    answer("systemctl-stop", "exit", "1");
    EXPECT_FALSE(Helper::StopUsbMtpSetup());
    EXPECT_EQ(calls("systemctl").back(), "stop\tkorvane-usb-mtp-setup");
}
