#include <gtest/gtest.h>

#include <fstream>

#include "Helper.h"
#include "PlatformStandIns.h"

using namespace korvane::tools::prod;
namespace fs = std::filesystem;

TEST_F(PlatformStandIns, MountAndRebootAreTrueOnlyAfterExitZero) {
    EXPECT_TRUE(Helper::Mount("/dev/mmcblk0p3", "/tmp/other root"));
    // Recorded arguments are separated by tabs, so this also shows that the space in the target
    // did not split it in two.
    EXPECT_EQ(calls("sudo").back(), bin("mount") + "\t/dev/mmcblk0p3\t/tmp/other root");
    EXPECT_TRUE(Helper::Unmount("/tmp/x"));
    EXPECT_TRUE(Helper::ScheduleReboot(2));
    EXPECT_EQ(calls("systemd-run").back(), "--on-active=2s\t" + bin("systemctl") + "\treboot");
    answer("mount", "exit", "32");
    answer("umount", "exit", "1");
    answer("systemd-run", "exit", "1");
    EXPECT_FALSE(Helper::Mount("/dev/none", "/tmp/x"));
    EXPECT_FALSE(Helper::Unmount("/tmp/x"));
    EXPECT_FALSE(Helper::ScheduleReboot(2));
}

TEST_F(PlatformStandIns, QueriesAndServiceControl) {
    EXPECT_FALSE(Helper::GetMountSource("/not/mounted").has_value());
    answer("findmnt", "stdout", " /dev/mmcblk0p2\n");
    answer("findmnt", "exit", "0");
    EXPECT_EQ(Helper::GetMountSource("/"), "/dev/mmcblk0p2");
    EXPECT_EQ(calls("findmnt").back(), "-n\t-o\tSOURCE\t/");
    EXPECT_FALSE(Helper::GetCurrentSystem().has_value());
    std::ofstream(state + "/fw_env") << "KVN_CURRENT=B\n";
    EXPECT_EQ(Helper::GetCurrentSystem(), "B");
    // A variable that is present but blank gives an empty string, while the missing file above
    // gives no value at all.
    std::ofstream(state + "/fw_env") << "KVN_CURRENT=  \n";
    EXPECT_EQ(Helper::GetCurrentSystem(), "");
    EXPECT_TRUE(Helper::SetActiveSystem("A"));
    EXPECT_EQ(calls("kvn_sys_set_activce_system.sh").back(), "A");
    EXPECT_TRUE(Helper::StopSensorManagerService(true));
    EXPECT_EQ(calls("systemctl").back(), "stop\tkorvane-probelinkd.service\t--no-block");
    answer("systemctl", "exit", "5");
    EXPECT_FALSE(Helper::StartSensorManagerService(false));
    EXPECT_FALSE(Helper::ReadSwupdateUpdatedRootfsId().has_value());
    // The file is planted below root, which the fixture exports as KORVANE_ROOT.
    fs::create_directories(root + "/mnt/emmc_config/prod_flags");
    std::ofstream(root + "/mnt/emmc_config/prod_flags/.korvane_swupdate_updated_rootfs_id") << " rootfs-b\n";
    EXPECT_EQ(Helper::ReadSwupdateUpdatedRootfsId(), "rootfs-b");
}
