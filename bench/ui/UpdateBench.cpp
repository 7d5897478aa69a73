// ui_update_bench: a stick of 2000 files and three signed update packages, from its appearance
// below the USB base to the third UPDATE_PACKAGE_ADDED, against the three head extractions and
// "openssl dgst -verify" in a plain loop; and validating a 64 MiB image against sha256sum. Both
// in alternated rounds, a new stick each round.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "AlternatedRounds.h"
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

// Sticks are prepared beside the watched directory and appear by being renamed into it. From there
// a package passes from the watcher through the notifier to the manager, whose callback counts it
// under a mutex and wakes the waiting round. The plain loop then works on the stick that the
// watcher side has already moved, so a round's stick must appear before its loop runs. The watcher
// is stopped before the image is hashed, and the exit status tells whether the work was done, not
// whether it was fast.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Quotes a path for the shell. The path must not contain a single quote, which would end the
// quoting early; the paths here are built from the temporary directory and fixed names.
std::string q(const std::string& path) { return "'" + path + "'"; }

}  // namespace

int main() {
    const std::string work = makeTempDir("update-bench");
    SigningKeys keys(work);
    fs::create_directories(work + "/usb");
    constexpr int kRounds = 5;
    PackageSpec spec;
    // 4 MiB of image, 4194304 bytes, is well beyond the 1024000 bytes that the plain loop reads
    // from the head of a package, so that loop leaves most of the image unread.
    spec.image = std::string(4 * 1024 * 1024, 'i');
    // Every round's stick is staged beforehand, outside the times.
    for (int round = 0; round < kRounds; ++round) {
        // Staged next to the usb directory and not in it: the watcher doesn't see the stick yet,
        // and the later rename moves the whole tree in one step without copying.
        const std::string staged = work + "/stick" + std::to_string(round);
        fs::create_directories(staged);
        for (int i = 0; i < 2000; ++i) writeFile(staged + "/file" + std::to_string(i) + ".txt", "x");
        for (int i = 1; i <= 3; ++i) makePackage(staged, "p" + std::to_string(i) + ".kupdate", spec, &keys);
    }

    auto watcher = std::make_shared<StorageDevWatcherImp>(work + "/usb");
    auto notifier = std::make_shared<UpdatePackageFsNotifier>(watcher);
    UpdateManager manager(notifier);
    std::mutex lock;
    std::condition_variable changed;
    int added = 0;
    // Registered before monitoring and the watcher start, so no package can be reported while
    // nobody counts. The counter is shared with the waiting round and is touched only under the
    // lock.
    manager.registerCallback([&](std::shared_ptr<UpdateManagerEvent> event) {
        if (event->type() != UpdateManagerEvent::UPDATE_PACKAGE_ADDED) return;
        std::lock_guard<std::mutex> guard(lock);
        ++added;
        changed.notify_all();
    });
    manager.startPackageMonitoring();
    watcher->start();
    int stickRound = 0, loopRound = 0;
    bool allListed = true;
    // An allowance in milliseconds added to the ratio: with a loop median of 40 ms the aim is 1.5
    // * 40 + 1000 = 1060 ms.
    const double pollPeriod = 1000.0;
    korvane::bench::alternatedRounds(
        "stick to third package", kRounds,
        [&] {
            const std::string stick = work + "/usb/stick" + std::to_string(stickRound);
            // The count is never reset, so the target grows with each stick: 3 after the first, 6
            // after the second, 15 after the fifth.
            const int expected = 3 * ++stickRound;
            const auto appeared = Clock::now();
            fs::rename(work + "/stick" + std::to_string(stickRound - 1), stick);
            std::unique_lock<std::mutex> guard(lock);
            // The predicate is tested before waiting, so packages counted before the lock was
            // taken are not missed. The wait stands left of && so that it still runs after a
            // failed round, and allListed stays false once a round has timed out.
            allListed = changed.wait_for(guard, std::chrono::seconds(60), [&] { return added >= expected; }) && allListed;
            return msSince(appeared);
        },
        // The same three head extractions and signature checks in a plain loop.
        [&] {
            const std::string staged = work + "/usb/stick" + std::to_string(loopRound++);
            const auto start = Clock::now();
            for (int i = 1; i <= 3; ++i) {
                // Names differ by round and package, so cpio always extracts into an empty
                // directory and never meets files of an earlier round.
                const std::string scratch = work + "/base" + std::to_string(loopRound) + "-" + std::to_string(i);
                fs::create_directories(scratch);
                const std::string package = staged + "/p" + std::to_string(i) + ".kupdate";
                shell("head -c 1024000 " + q(package) + " | (cd " + q(scratch) +
                      " && cpio -i --quiet --no-absolute-filenames imageInfo.json imageInfo.json.sig)");
                shell("openssl dgst -sha256 -verify " + q(keys.publicKey()) + " -signature " +
                      q(scratch + "/imageInfo.json.sig") + " " + q(scratch + "/imageInfo.json") + " >/dev/null");
            }
            return msSince(start);
        },
        korvane::bench::ratioAtMost(1.5, pollPeriod));
    watcher->stop();

    // A 64 MiB image against sha256sum.
    const std::string image = work + "/image.bin";
    // 67108864 is 64 * 1024 * 1024. The file is made once, outside the times, and both sides read
    // the same one.
    shell("head -c 67108864 /dev/urandom > " + q(image));
    std::string digest;
    korvane::bench::alternatedRounds(
        "validate 64 MiB image", kRounds,
        [&] { digest = UpdatePackageValidator::imageDigest("1.0", "2026-12-01", image); },
        [&] { shell("sha256sum " + q(image) + " >/dev/null"); }, korvane::bench::ratioAtMost(1.5), "ms", 1);
    fs::remove_all(work);
    // A SHA-256 digest has 64 hex digits, so an empty or shortened result of the last validation
    // fails the run, as does any round whose packages were not all reported.
    return digest.size() == 64 && allListed ? 0 : 1;
}
