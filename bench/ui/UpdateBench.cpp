// ui_update_bench: a stick of 2000 files and three signed update packages, from its appearance
// below the USB base to the third UPDATE_PACKAGE_ADDED, against the three head extractions and
// "openssl dgst -verify" in a plain loop; and validating a 256 MiB image against sha256sum.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "UpdatePackageFactory.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/update/UpdateManager.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "frontend/update/UpdatePackageValidator.h"

using namespace korvane;
using namespace korvane::updatetest;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string q(const std::string& path) { return "'" + path + "'"; }

}  // namespace

int main() {
    const std::string work = makeTempDir("update-bench");
    SigningKeys keys(work);
    fs::create_directories(work + "/usb");
    const std::string staged = work + "/stick";
    fs::create_directories(staged);
    for (int i = 0; i < 2000; ++i) writeFile(staged + "/file" + std::to_string(i) + ".txt", "x");
    PackageSpec spec;
    spec.image = std::string(4 * 1024 * 1024, 'i');
    for (int i = 1; i <= 3; ++i) makePackage(staged, "p" + std::to_string(i) + ".kupdate", spec, &keys);

    // Baseline: the same three head extractions and signature checks in a plain loop.
    const auto baselineStart = Clock::now();
    for (int i = 1; i <= 3; ++i) {
        const std::string scratch = work + "/base" + std::to_string(i);
        fs::create_directories(scratch);
        const std::string package = staged + "/p" + std::to_string(i) + ".kupdate";
        shell("head -c 1024000 " + q(package) + " | (cd " + q(scratch) +
              " && cpio -i --quiet --no-absolute-filenames imageInfo.json imageInfo.json.sig)");
        shell("openssl dgst -sha256 -verify " + q(keys.publicKey()) + " -signature " + q(scratch + "/imageInfo.json.sig") +
              " " + q(scratch + "/imageInfo.json") + " >/dev/null");
    }
    const double baseline = msSince(baselineStart);

    auto watcher = std::make_shared<StorageDevWatcherImp>(work + "/usb");
    auto notifier = std::make_shared<UpdatePackageFsNotifier>(watcher);
    UpdateManager manager(notifier);
    std::mutex lock;
    std::condition_variable changed;
    int added = 0;
    manager.registerCallback([&](std::shared_ptr<UpdateManagerEvent> event) {
        if (event->type() != UpdateManagerEvent::UPDATE_PACKAGE_ADDED) return;
        std::lock_guard<std::mutex> guard(lock);
        ++added;
        changed.notify_all();
    });
    manager.startPackageMonitoring();
    watcher->start();
    const auto appeared = Clock::now();
    fs::rename(staged, work + "/usb/stick");
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, std::chrono::seconds(60), [&] { return added >= 3; });
    }
    const double listing = msSince(appeared);
    const double pollPeriod = 1000.0;
    std::printf("%-34s %8.1f ms  loop %7.1f ms  ratio %.2f to loop + poll (aim <= 1.5x loop + %.0f ms: %s)\n",
                "stick to third package", listing, baseline, listing / (baseline + pollPeriod), pollPeriod,
                listing <= 1.5 * baseline + pollPeriod ? "met" : "missed");
    watcher->stop();

    // A 256 MiB image against sha256sum.
    const std::string image = work + "/image.bin";
    shell("head -c 268435456 /dev/urandom > " + q(image));
    const auto toolStart = Clock::now();
    shell("sha256sum " + q(image) + " >/dev/null");
    const double tool = msSince(toolStart);
    const auto digestStart = Clock::now();
    const std::string digest = UpdatePackageValidator::imageDigest("1.0", "2026-12-01", image);
    const double validation = msSince(digestStart);
    std::printf("%-34s %8.1f ms  sha256sum %7.1f ms  ratio %.2f (aim <= 1.50)\n", "validate 256 MiB image",
                validation, tool, validation / tool);
    fs::remove_all(work);
    return digest.size() == 64 && added >= 3 ? 0 : 1;
}
