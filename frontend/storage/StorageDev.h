#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/update/UpdatePackage.h"

namespace korvane {

// One mounted storage device: its mount directory, whether it is still there, and the update
// packages in its top directory (scanned once, on first use, in file-name order).
//
// Threads: the watcher's poll and notification threads and the update manager. Locks: lock_
// guards the package scan and its result; available_ is atomic.
class StorageDev {
public:
    StorageDev(std::string name, std::string path);
    ~StorageDev();
    StorageDev(const StorageDev&) = delete;
    StorageDev& operator=(const StorageDev&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    bool isAvailable() const { return available_; }
    // The production tools' name for the same flag.
    bool isPresent() const { return isAvailable(); }
    // Clearing it marks every package of the device unavailable.
    void setAvailable(bool available);

    std::vector<std::shared_ptr<UpdatePackage>> updatePackages();
    bool hasUpdatePackage();
    void ensureScanned();
    // True when path/fileName exists and is a regular file; file-system errors give false.
    bool containsRegularFile(const std::string& fileName) const;

    // Whether directory stays missing or empty over attempts pauses of pauseMs each.
    static bool staysEmpty(const std::string& directory, int attempts, int pauseMs);

private:
    void HelperFnUpdateDevCheck();

    std::mutex lock_;
    const std::string path_;
    const std::string name_;
    std::atomic<bool> available_{true};
    bool hasUpdatePackage_ = false;
    bool scanned_ = false;
    std::vector<std::shared_ptr<UpdatePackage>> packages_;
};

}  // namespace korvane
