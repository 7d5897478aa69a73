#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/storage/StorageDevWatcherImp.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {
class StorageWatcher : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/storagewatch-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }
    void touch(const fs::path& path) const { std::ofstream(path) << "x"; }
    fs::path root;
};
}  // namespace

TEST_F(StorageWatcher, ListsDirectoriesOnceAndDropsMissingOnes) {
    fs::create_directory(root / "usb1");
    const fs::path elsewhere = root.string() + "-outside";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, root / "link");
    touch(root / "plain");
    fs::create_symlink(root / "plain", root / "filelink");
    StorageDevWatcherImp watcher(root.string());
    watcher.poll();
    watcher.poll();
    std::vector<std::string> names;
    for (const auto& device : watcher.devices()) names.push_back(device->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "usb1"})) << "a link to a directory is a device";

    auto devices = watcher.devices();
    const auto usb = *std::find_if(devices.begin(), devices.end(), [](auto& d) { return d->name() == "usb1"; });
    fs::remove(root / "usb1");
    EXPECT_TRUE(usb->isPresent());
    watcher.poll();
    EXPECT_FALSE(usb->isPresent());
    EXPECT_EQ(watcher.devices().size(), 1u);
    fs::create_directory(root / "usb1");
    watcher.poll();
    EXPECT_EQ(watcher.devices().size(), 2u);
    EXPECT_NE(watcher.devices().back(), usb) << "a device that comes back is a new one";
    fs::remove_all(elsewhere);
}

TEST_F(StorageWatcher, FilesThatAreNoUpdateArchivesGiveNoPackage) {
    const fs::path stick = root / "stick";
    fs::create_directories(stick / "d.kupdate");
    touch(stick / "b.KUPDATE");
    touch(stick / ".kupdate");
    touch(stick / "a.kupdate");
    touch(stick / "manifest.json");
    StorageDev device("stick", stick.string());
    EXPECT_FALSE(device.hasUpdatePackage()) << "a.kupdate is no cpio archive";
    EXPECT_TRUE(device.updatePackages().empty());
    EXPECT_TRUE(device.containsRegularFile("manifest.json"));
    EXPECT_FALSE(device.containsRegularFile("d.kupdate"));
    EXPECT_FALSE(device.containsRegularFile("missing"));
}

TEST_F(StorageWatcher, ThreadFindsNewDevicesAndStartStopAnswer) {
    StorageDevWatcherImp watcher(root.string());
    EXPECT_EQ(watcher.stop(), 3);
    ASSERT_EQ(watcher.start(), 0);
    EXPECT_EQ(watcher.start(), 2);
    fs::create_directory(root / "usb2");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (watcher.devices().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(watcher.devices().size(), 1u);
    const auto stopStarted = std::chrono::steady_clock::now();
    EXPECT_EQ(watcher.stop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - stopStarted, std::chrono::milliseconds(900)) << "stop wakes the thread";
    EXPECT_EQ(watcher.stop(), 3);
}
