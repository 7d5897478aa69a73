// The software-update client over the updater stand-in korvane-updater-sim as a process: a
// simulated stick appears below the USB base, its packages are listed, a signed one is
// installed, altered, re-hashed and unsigned ones are refused with nothing uploaded.
#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

#include "ProcessOutput.h"
#include "UpdatePackageFactory.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/update/UpdateManager.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "frontend/update/UpdateSWUHandler.h"

using namespace korvane;
using namespace korvane::updatetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class Events {
public:
    void add(const std::shared_ptr<UpdateManagerEvent>& event) {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(event);
        changed.notify_all();
    }
    bool waitFor(int type, const std::string& message, std::chrono::milliseconds timeout, int times = 1) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, timeout, [&] { return countLocked(type, message) >= times; });
    }
    int count(int type, const std::string& message) {
        std::lock_guard<std::mutex> guard(lock);
        return countLocked(type, message);
    }
    std::vector<std::shared_ptr<UpdatePackage>> added() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::shared_ptr<UpdatePackage>> packages;
        for (const auto& e : events)
            if (e->type() == UpdateManagerEvent::UPDATE_PACKAGE_ADDED) packages.push_back(e->package());
        return packages;
    }

private:
    int countLocked(int type, const std::string& message) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e->type() == type && e->message() == message;
        }));
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::shared_ptr<UpdateManagerEvent>> events;
};

int freePort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

// The uploads the stand-in recorded: (name, sha256) of the stored ones.
std::vector<std::pair<std::string, std::string>> storedUploads(const std::string& recordFile) {
    std::vector<std::pair<std::string, std::string>> uploads;
    std::ifstream file(recordFile);
    const std::regex line(R"re(\{"path":"/upload","name":"([^"]*)","size":\d+,"sha256":"([0-9a-f]*)","status":200\})re");
    std::string text;
    while (std::getline(file, text)) {
        std::smatch match;
        if (std::regex_match(text, match, line)) uploads.emplace_back(match[1], match[2]);
    }
    return uploads;
}

// Working directories below /tmp that hold this image information.
int workDirsHolding(const std::string& infoText) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/tmp", error)) {
        const fs::path info = entry.path() / "imageInfo.json";
        if (entry.path().filename().string().size() == 36 && fs::is_regular_file(info, error) && readFile(info) == infoText)
            ++count;
    }
    return count;
}

class UpdateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = makeTempDir("update-e2e");
        fs::create_directories(work + "/root");
        fs::create_directories(work + "/usb");
        fs::create_directories(work + "/store");
        keys = std::make_unique<SigningKeys>(work);
        keys->install(work + "/root");
        setenv("KORVANE_ROOT", (work + "/root").c_str(), 1);
    }
    void TearDown() override {
        manager.reset();
        notifier.reset();
        watcher.reset();
        updater.reset();
        unsetenv("KORVANE_ROOT");
        unsetenv(UpdateSWUHandler::kPortVariable);
        fs::remove_all(work);
    }
    void startUpdater(const std::vector<std::string>& extra = {}) {
        const int port = freePort();
        std::vector<std::string> arguments{"--listen", "127.0.0.1:" + std::to_string(port), "--store", work + "/store",
                                           "--record", work + "/record.jsonl"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        updater = std::make_unique<TestProcess>(KORVANE_UPDATER_SIM, arguments);
        ASSERT_TRUE(updater->waitFor("listening on", 20s)) << updater->all();
        setenv(UpdateSWUHandler::kPortVariable, std::to_string(port).c_str(), 1);
    }
    void startClient() {
        watcher = std::make_shared<StorageDevWatcherImp>(work + "/usb");
        notifier = std::make_shared<UpdatePackageFsNotifier>(watcher);
        manager = std::make_shared<UpdateManager>(notifier);
        manager->registerCallback([this](std::shared_ptr<UpdateManagerEvent> e) { events.add(e); });
        manager->startPackageMonitoring();
        ASSERT_EQ(watcher->start(), 0);
    }
    // Stages the stick's files elsewhere and moves the whole stick below the USB base at once.
    void plugStick(const std::string& name, const std::vector<std::pair<std::string, PackageSpec>>& packages) {
        const std::string staged = work + "/staged-" + name;
        fs::create_directories(staged);
        for (const auto& [fileName, spec] : packages) makePackage(staged, fileName, spec, spec.sign ? keys.get() : nullptr);
        fs::rename(staged, work + "/usb/" + name);
    }
    // Starts an update once the session manager takes it: a session task that has just sent its
    // last word may still be running, and then a start is refused.
    bool startWhenAllowed(const std::string& uuid) {
        const int before = events.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS");
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            manager->startUpdate(uuid);
            if (events.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS") > before) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
    std::shared_ptr<UpdatePackage> packageNamed(const std::string& fileName) {
        for (const auto& package : events.added())
            if (fs::path(package->id()).filename() == fileName) return package;
        return nullptr;
    }

    std::string work;
    std::unique_ptr<SigningKeys> keys;
    std::unique_ptr<TestProcess> updater;
    Events events;
    std::shared_ptr<StorageDevWatcherImp> watcher;
    std::shared_ptr<UpdatePackageFsNotifier> notifier;
    std::shared_ptr<UpdateManager> manager;
};

}  // namespace

TEST_F(UpdateEndToEnd, SignedPackageIsInstalledAndAlteredOrUnsignedOnesUploadNothing) {
    startUpdater();
    startClient();
    PackageSpec good;
    good.name = "Bench OS";
    good.version = "3.4.5";
    good.image = std::string(256 * 1024, 'g');
    PackageSpec flipped = good;
    flipped.image[1000] = 'h';
    flipped.hashes = toolHashes(good.version, good.releaseDate, good.image);
    PackageSpec unsignedSpec = good;
    unsignedSpec.sign = false;
    PackageSpec rehashed = good;
    rehashed.image = std::string(256 * 1024, 'r');
    rehashed.sign = false;
    rehashed.leadingMembers = {
        {"imageInfo.json.sig",
         signBytes(*keys, imageInfoText(good, toolHashes(good.version, good.releaseDate, good.image)), work)}};
    plugStick("stick", {{"good.kupdate", good}, {"flipped.kupdate", flipped}, {"rehashed.kupdate", rehashed},
                        {"unsigned.kupdate", unsignedSpec}});
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, "", 20s, 4));
    const auto signedPackage = packageNamed("good.kupdate");
    ASSERT_TRUE(signedPackage);
    EXPECT_EQ(signedPackage->imageInfo()->name(), "Bench OS");
    EXPECT_EQ(signedPackage->imageInfo()->version(), "3.4.5");

    const std::pair<std::string, std::string> refusals[] = {
        {"flipped.kupdate", "Hashes do not match"},
        {"rehashed.kupdate", "Package signature does not match"},
        {"unsigned.kupdate", "Package signature is missing"}};
    for (const auto& [fileName, reason] : refusals) {
        ASSERT_TRUE(startWhenAllowed(packageNamed(fileName)->uuid()));
        const std::string text = "Update Session Manager: ERROR: Update package is not valid. (" + reason + ")";
        EXPECT_TRUE(events.waitFor(UpdateManagerEvent::ERROR, text, 20s)) << fileName;
    }
    EXPECT_TRUE(storedUploads(work + "/record.jsonl").empty()) << "nothing uploaded";

    const std::string goodInfo = imageInfoText(good, toolHashes(good.version, good.releaseDate, good.image));
    EXPECT_EQ(workDirsHolding(goodInfo), 1) << "the scan's reading of the image information";
    ASSERT_TRUE(startWhenAllowed(signedPackage->uuid()));
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::STATE_CHANGED, "UPDATE_SUCCESSFUL", 60s));
    // The engine delivers its events in no fixed order: the last progress may come after the state.
    EXPECT_TRUE(events.waitFor(UpdateManagerEvent::LOG_PROGRESS, "100", 10s));
    EXPECT_EQ(events.count(UpdateManagerEvent::LOG_PROGRESS, "100"), 1);
    const auto uploads = storedUploads(work + "/record.jsonl");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].first, "rootfs.swu");
    EXPECT_EQ(uploads[0].second, sha256Hex(good.image));
    const fs::path extracted = fs::path(signedPackage->image()->filePath()).parent_path();
    EXPECT_TRUE(fs::exists(extracted));
    // The session ends a few seconds after the update and takes its working directories along.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((fs::exists(extracted) || workDirsHolding(goodInfo) != 0 || signedPackage->isPrepared()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(extracted)) << "the working directories go when the session ends";
    EXPECT_EQ(workDirsHolding(goodInfo), 0);
    EXPECT_FALSE(signedPackage->isPrepared());
}

TEST_F(UpdateEndToEnd, FailingUpdaterGivesFailedAndAllowsANewStart) {
    startUpdater({"--fail"});
    startClient();
    plugStick("stick", {{"a.kupdate", PackageSpec{}}});
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, "", 20s));
    const auto package = packageNamed("a.kupdate");
    manager->startUpdate(package->uuid());
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::STATE_CHANGED, "UPDATE_FAILED", 60s));
    EXPECT_TRUE(events.waitFor(UpdateManagerEvent::ERROR,
                               "Update Failed. For further information, please check update logs", 10s));
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::LOG_INFO, "Update Session Manager: update session terminated.", 20s));
    EXPECT_TRUE(startWhenAllowed(package->uuid())) << "a new start is allowed";
}

TEST_F(UpdateEndToEnd, WithoutUpdaterTheConnectionErrorEndsTheUpdateWithinSixSeconds) {
    setenv(UpdateSWUHandler::kPortVariable, std::to_string(freePort()).c_str(), 1);
    startClient();
    plugStick("stick", {{"a.kupdate", PackageSpec{}}});
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, "", 20s));
    const auto started = std::chrono::steady_clock::now();
    manager->startUpdate(packageNamed("a.kupdate")->uuid());
    ASSERT_TRUE(events.waitFor(UpdateManagerEvent::LOG_WARNING, "WebSocket connection error.", 6s));
    EXPECT_TRUE(events.waitFor(UpdateManagerEvent::ERROR, "Upadate aborted by update Engine.", 6s));
    EXPECT_TRUE(events.waitFor(UpdateManagerEvent::STATE_CHANGED, "UPDATE_FAILED", 6s));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 6s);
}
