/*
 * Tests how packages on storage devices are found and announced, using real directories in place
 * of sticks. A device scans its directory for packages, the watcher compares the base directory
 * with its known devices, and the notifier turns device events into package events. The tests call
 * poll themselves, so that a change on disk is noticed at a known point. Listeners write into
 * lists guarded by a mutex, and the lists are sorted before comparison where the order is not part
 * of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "UpdatePackageFactory.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/update/UpdatePackageNotifier.h"

using namespace korvane;
using namespace korvane::updatetest;
namespace fs = std::filesystem;

namespace {

// The signing keys are made once for the whole suite and shared, while each test gets its own
// empty base directory and so starts without devices.
class StorageScan : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keys = std::make_unique<SigningKeys>(makeTempDir("scan-keys")); }
    static void TearDownTestSuite() {
        fs::remove_all(keys->directory());
        keys.reset();
    }
    void SetUp() override { base = makeTempDir("scan-base"); }
    void TearDown() override { fs::remove_all(base); }
    // Reduces the packages to their file names and keeps the order, so that a test can compare the
    // order of the scan as well. A package's id is its path here.
    std::vector<std::string> fileNames(const std::vector<std::shared_ptr<UpdatePackage>>& packages) {
        std::vector<std::string> names;
        for (const auto& package : packages) names.push_back(fs::path(package->id()).filename().string());
        return names;
    }
    static inline std::unique_ptr<SigningKeys> keys;
    std::string base;
};

}  // namespace

// Three of the entries are expected: "a.kupdate", "z.kupdate" and the link "e.kupdate". The others
// each break one condition of the scan.
TEST_F(StorageScan, TakesRegularKupdateFilesOfTheTopDirectoryInNameOrder) {
    const std::string stick = base + "/stick";
    // A directory with the right ending, to show that the name alone is not enough.
    fs::create_directories(stick + "/d.kupdate");
    fs::create_directories(stick + "/sub");
    const std::string elsewhere = makeTempDir("scan-elsewhere");
    // The link's target lies outside the stick under another name; the scan has to list it by the
    // link's name.
    const std::string good = makePackage(elsewhere, "linked.kupdate", PackageSpec{}, keys.get());
    makePackage(stick, "z.kupdate", PackageSpec{}, keys.get());
    makePackage(stick, "a.kupdate", PackageSpec{}, keys.get());
    // Copies of a valid package, so that the name or the place is the sole reason to leave them
    // out: an upper-case ending, a further ending, nothing before the ending, and a subdirectory.
    fs::copy_file(stick + "/a.kupdate", stick + "/b.KUPDATE");
    fs::copy_file(stick + "/a.kupdate", stick + "/c.kupdate.bak");
    fs::copy_file(stick + "/a.kupdate", stick + "/.kupdate");
    fs::copy_file(stick + "/a.kupdate", stick + "/sub/f.kupdate");
    fs::create_symlink(good, stick + "/e.kupdate");
    // The name fits but the content cannot be read as a package, so it has to be dropped without
    // ending the scan.
    writeFile(stick + "/broken.kupdate", "no archive");

    StorageDev device("stick", stick);
    const auto packages = device.updatePackages();
    EXPECT_EQ(fileNames(packages), (std::vector<std::string>{"a.kupdate", "e.kupdate", "z.kupdate"}));
    EXPECT_TRUE(device.hasUpdatePackage());
    // Stops the test here if the list is empty, because the next lines use its first element.
    ASSERT_FALSE(packages.empty());
    EXPECT_EQ(packages[0]->imageInfo()->name(), "Bench OS");
    // An image that is not prepared reports the package file itself as its path.
    EXPECT_EQ(packages[0]->image()->filePath(), stick + "/a.kupdate");
    EXPECT_FALSE(packages[0]->image()->isPrepared()) << "the scan reads the image information only";

    // The packages handed out earlier have to follow their device, together with their image and
    // image information.
    device.setAvailable(false);
    for (const auto& package : packages) {
        EXPECT_FALSE(package->isAvailable());
        EXPECT_FALSE(package->image()->isAvailable());
        EXPECT_FALSE(package->imageInfo()->isAvailable());
    }
    // The way back is not symmetric: the device is present again, but package objects from before
    // the removal stay unavailable.
    device.setAvailable(true);
    EXPECT_TRUE(device.isPresent());
    EXPECT_FALSE(packages[0]->isAvailable()) << "packages stay unavailable";
    fs::remove_all(elsewhere);
}

TEST_F(StorageScan, EmptyStickWaitsOnceAndTwoThreadsShareOneScan) {
    const std::string stick = base + "/empty";
    fs::create_directories(stick);
    StorageDev empty("empty", stick);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(empty.updatePackages().empty());
    const auto waited = std::chrono::steady_clock::now() - started;
    // The first look at an empty stick waits for files to turn up. The bound of 450 ms is a lower
    // limit, and the 100 ms below show that the second question is answered without another wait.
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    started = std::chrono::steady_clock::now();
    EXPECT_FALSE(empty.hasUpdatePackage());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << "scanned once";

    const std::string full = base + "/full";
    fs::create_directories(full);
    makePackage(full, "a.kupdate", PackageSpec{}, keys.get());
    StorageDev device("full", full);
    // Each thread writes its own vector, and both are read after the joins, so no lock is needed.
    std::vector<std::shared_ptr<UpdatePackage>> first, second;
    std::thread one([&] { first = device.updatePackages(); });
    std::thread two([&] { second = device.updatePackages(); });
    one.join();
    two.join();
    ASSERT_EQ(first.size(), 1u);
    // Comparing shared pointers compares addresses, so two scans with equal content would fail
    // here.
    EXPECT_EQ(first, second) << "the same package objects";
}

TEST_F(StorageScan, WatcherAnnouncesDevicesAndSurvivesAThrowingListener) {
    StorageDevWatcherImp watcher(base);
    std::atomic<int> throwingCalls{0};
    // The listener counts before it throws, so the count proves that it was called.
    const auto throwing = watcher.registerCallback([&](std::shared_ptr<StorageDev>, StorageDevEvents) {
        ++throwingCalls;
        throw std::runtime_error("listener failed");
    });
    fs::create_directories(base + "/usb0");
    watcher.poll();
    EXPECT_EQ(throwingCalls, 1);
    EXPECT_EQ(watcher.devices().size(), 1u) << "the poll goes on after a throwing listener";
    // Removed so that the later polls reach the recording listener alone.
    watcher.unregisterCallback(throwing);

    std::mutex lock;
    std::vector<std::pair<std::string, StorageDevEvents>> seen;
    // "usb0" is already known at this point, so this listener hears nothing about it.
    watcher.registerCallback([&](std::shared_ptr<StorageDev> device, StorageDevEvents event) {
        std::lock_guard<std::mutex> guard(lock);
        seen.emplace_back(device->name(), event);
    });
    fs::create_directories(base + "/usb1");
    fs::create_directories(base + "/usb2");
    watcher.poll();
    // The second poll finds nothing new and has to stay silent; a repeated event would show up as
    // an extra entry below.
    watcher.poll();
    EXPECT_EQ(watcher.devices().size(), 3u);
    {
        std::lock_guard<std::mutex> guard(lock);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::pair<std::string, StorageDevEvents>>{{"usb1", kDeviceAdded},
                                                                                {"usb2", kDeviceAdded}}));
        seen.clear();
    }
    // This shared pointer keeps the device alive after the watcher has dropped it, so its
    // availability can still be checked.
    const auto device = watcher.devices().back();
    fs::remove_all(device->path());
    watcher.poll();
    EXPECT_FALSE(device->isAvailable());
    // Three devices less the removed one.
    EXPECT_EQ(watcher.devices().size(), 2u);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, StorageDevEvents>>{{device->name(), kDeviceRemoved}}));
}

TEST_F(StorageScan, NotifierTurnsDeviceEventsIntoOneNoticePerPackage) {
    fs::create_directories(base + "/one");
    fs::create_directories(base + "/two");
    makePackage(base + "/one", "a.kupdate", PackageSpec{}, keys.get());
    makePackage(base + "/two", "b.kupdate", PackageSpec{}, keys.get());
    makePackage(base + "/two", "c.kupdate", PackageSpec{}, keys.get());
    auto watcher = std::make_shared<StorageDevWatcherImp>(base);
    std::mutex lock;
    // Declared outside the notifier's block together with the mutex, because the last check reads
    // the list after the notifier is gone.
    std::vector<std::pair<std::string, UpdatePackageNotifierEvent>> heard;
    {
        UpdatePackageFsNotifier notifier(watcher);
        notifier.registerCallback([&](std::shared_ptr<UpdatePackage> package, UpdatePackageNotifierEvent event) {
            std::lock_guard<std::mutex> guard(lock);
            heard.emplace_back(fs::path(package->id()).filename().string(), event);
        });
        watcher->poll();
        std::vector<std::string> names;
        // The same three packages are checked twice: through the notifier's list here and through
        // its events below.
        for (const auto& package : notifier.getUpdatePackages()) names.push_back(fs::path(package->id()).filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.kupdate", "b.kupdate", "c.kupdate"}));
        {
            std::lock_guard<std::mutex> guard(lock);
            std::sort(heard.begin(), heard.end());
            EXPECT_EQ(heard, (std::vector<std::pair<std::string, UpdatePackageNotifierEvent>>{
                                 {"a.kupdate", kPackageAdded}, {"b.kupdate", kPackageAdded}, {"c.kupdate", kPackageAdded}}));
            heard.clear();
        }
        fs::remove_all(base + "/two");
        watcher->poll();
        std::lock_guard<std::mutex> guard(lock);
        // Not sorted, unlike the additions: the order of the removals is part of the check. The
        // files are already deleted, so the notifier has to remember what it reported.
        EXPECT_EQ(heard, (std::vector<std::pair<std::string, UpdatePackageNotifierEvent>>{
                             {"b.kupdate", kPackageRemoved}, {"c.kupdate", kPackageRemoved}}))
            << "the packages it reported when it came, in the device's order";
        heard.clear();
    }
    // The watcher outlives the notifier and still finds this device, so an event would arrive if
    // the notifier were still registered.
    fs::create_directories(base + "/three");
    makePackage(base + "/three", "d.kupdate", PackageSpec{}, keys.get());
    watcher->poll();
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_TRUE(heard.empty()) << "a destroyed notifier hears nothing";
}
