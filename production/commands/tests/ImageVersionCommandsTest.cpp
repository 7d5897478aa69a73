/*
 * Runs the image-version and prodpack commands against a fake root directory and compares their
 * replies with files the tests put there. The fixture subclass replaces the mount program with a
 * script that copies a prepared tree into the mount point, so the inactive image can be read
 * without a real mount. Answers set for findmnt decide which partition counts as active, and the
 * recorded mount and umount calls show which device was taken. Answers and directories left by one
 * command are the starting point of the next, so the steps inside a test must keep their order.
 */
#include <sys/stat.h>

#include "CommandsFixture.h"

namespace {
// mount records its call and, standing in for the inactive root partition, copies
// <state>/inactive-root into the mount point.
class ImageVersionCommands : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        const std::string script = root() + "/programs/mount";
        // Removing the entry first makes the stream create a new file; if the entry were a link,
        // writing would change the link's target instead.
        std::filesystem::remove(script);
        // The empty loop leaves target holding the last argument, the mount point. The closing
        // exit 0 hides a missing inactive-root, so a failing mount has to come from the answer
        // chosen before the copy.
        std::ofstream(script) << "#!/bin/sh\n. \"$(dirname \"$0\")/standin-lib.sh\"\nrecord mount \"$@\"\n"
                                 "chosen_answer mount\nfor target; do :; done\n"
                                 "[ -d \"$STATE/inactive-root\" ] && cp -r \"$STATE/inactive-root/.\" \"$target\"\nexit 0\n";
        // A file created through a stream has no execute permission, and the command could not
        // start the script without it.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    void activeRoot(const std::string& device) const {
        // Both parts are set because a test may have made findmnt fail before; the output alone
        // would leave the old exit code in force.
        answer("findmnt", "stdout", device + "\n");
        answer("findmnt", "exit", "0");
    }
    std::string mountPoint() const { return root() + "/run/kvn-endtest/image_version"; }
};
}  // namespace

TEST_F(ImageVersionCommands, RunningImageVersionUnderThreeNames) {
    for (const QString word : {"GET_IMAGE_VERSION", "GET_IMAGE_VERSION_ACTIVE", "GET_IMAGE_VERSION_NATIVE"}) {
        EXPECT_EQ(outcome({word}), (Outcome{"ERROR", "Failed to get image version"})) << word.toStdString();
    }
    write("/etc/korvane-release/korvane_release_image", "IMAGE_NAME=\"korvane\"\nIMAGE_VERSION=\"4.2.0\"\n");
    for (const QString word : {"GET_IMAGE_VERSION", "GET_IMAGE_VERSION_ACTIVE", "GET_IMAGE_VERSION_NATIVE"}) {
        // The extra argument must change nothing, and the reply's id repeats the name that was
        // used rather than one common name.
        const QJsonObject status = reply({word, "ignored"});
        EXPECT_EQ(text(status, "cmd_result"), "4.2.0");
        EXPECT_EQ(text(status, "id"), word.toStdString());
    }
}

TEST_F(ImageVersionCommands, InactiveImageMountedReadOnlyInAPrivateDirectory) {
    write("/platform-state/inactive-root/etc/korvane-release/korvane_release_image", "IMAGE_VERSION=\"4.1.0\"\n");
    // With partition 6 active, partition 5 is the inactive one and gets mounted; the second half
    // of the test swaps the two.
    activeRoot("/dev/mmcblk2p6");
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"SUCCESSFUL", "4.1.0"}));
    const auto mounts = calls("mount");
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0], "-o\tro,nosuid,nodev,noexec\t/dev/mmcblk2p5\t" + mountPoint());
    EXPECT_EQ(calls("umount").back(), mountPoint());
    struct stat parent {};
    // The parent directory must be open to its owner only. The mask drops the file type bits that
    // st_mode also carries.
    ASSERT_EQ(stat((root() + "/run/kvn-endtest").c_str(), &parent), 0);
    EXPECT_EQ(parent.st_mode & 0777, 0700u);

    activeRoot("/dev/mmcblk2p5");
    QDir().mkpath(QString::fromStdString(mountPoint()));  // left by an interrupted run
    // Two more umount calls are expected: one before mounting, for whatever an earlier run left,
    // and one after reading.
    const std::size_t unmountsBefore = calls("umount").size();
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"SUCCESSFUL", "4.1.0"}));
    EXPECT_EQ(calls("mount").back(), "-o\tro,nosuid,nodev,noexec\t/dev/mmcblk2p6\t" + mountPoint());
    EXPECT_EQ(calls("umount").size(), unmountsBefore + 2) << "the stale mount is released first";

    // With the directory gone, the check below proves that a partition other than 5 or 6 is
    // refused before a mount point is created.
    QDir(QString::fromStdString(mountPoint())).removeRecursively();  // what the copying stand-in left
    activeRoot("/dev/mmcblk2p3");
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Invalid rootfs partition."}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(mountPoint())));
    answer("findmnt", "exit", "1");
    answer("findmnt", "stdout", "");
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Failed to get partition."}));
    activeRoot("/dev/mmcblk2p5");
    answer("mount", "exit", "32");
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Failed to mount rootfs partition."}));
    // Two successful mounts and the one that answered 32 make three; neither the wrong partition
    // nor the failed lookup got as far as mounting.
    EXPECT_EQ(calls("mount").size(), 3u);
}

TEST_F(ImageVersionCommands, PlantedLinkOrOpenParentIsRefused) {
    activeRoot("/dev/mmcblk2p6");
    QDir().mkpath(QString::fromStdString(root() + "/run"));
    QDir().mkpath(QString::fromStdString(root() + "/elsewhere"));
    std::filesystem::create_directory_symlink(root() + "/elsewhere", root() + "/run/kvn-endtest");
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Failed to create tmp directory"}));
    std::filesystem::remove(root() + "/run/kvn-endtest");
    QDir().mkpath(QString::fromStdString(root() + "/run/kvn-endtest"));
    // chmod sets exactly 0777, whereas the mode of a newly made directory also depends on the
    // umask.
    chmod((root() + "/run/kvn-endtest").c_str(), 0777);
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Failed to create tmp directory"}));
    // The parent is acceptable again, so the next refusal can come only from the link in place of
    // the mount point itself.
    chmod((root() + "/run/kvn-endtest").c_str(), 0700);
    std::filesystem::create_directory_symlink(root() + "/elsewhere", mountPoint());
    EXPECT_EQ(outcome({"GET_IMAGE_VERSION_INACTIVE"}), (Outcome{"ERROR", "Failed to create tmp directory"}));
    EXPECT_TRUE(calls("mount").empty());
}

TEST_F(ImageVersionCommands, ProdpackManifestValues) {
    const std::string flags = "/mnt/emmc_config/prod_flags/";
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO"}), (Outcome{"ERROR", "Expected exactly one argument: a manifest key."}));
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "Name"}), (Outcome{"ERROR", "No prodpack registered."}));
    write(flags + ".prodswpack-manifest-provisioning.json", R"({"Name":"prov","Version":3})");
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "Name"}), (Outcome{"SUCCESSFUL", "prov"}));
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "Version"}), (Outcome{"ERROR", "Key 'Version' is not a string value."}));
    write(flags + ".prodswpack-manifest-product.json", R"({"Name":"prod","Version":"1.0"})");
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "Name"}), (Outcome{"SUCCESSFUL", "prod"})) << "product wins";
    // Keys are matched with their case: Version is in the manifest, version is not.
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "version"}),
              (Outcome{"ERROR", "Key 'version' not found in the registered prodpack."}));
    // Valid JSON that is not an object counts as unreadable. The provisioning manifest still holds
    // a Name, but the command does not fall back to it.
    write(flags + ".prodswpack-manifest-product.json", "[1]");
    EXPECT_EQ(outcome({"GET_PRODPACK_INFO", "Name"}), (Outcome{"ERROR", "Registered prodpack cannot be read."}));
}
