#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace korvane {

// One mounted storage device: its mount directory, whether it is still there, and whether an
// update package lies in its top directory (scanned once, on first use).
class StorageDev {
public:
    // The file extension of an update package archive in a device's top directory.
    static constexpr const char* UPDATE_PACKAGE_EXTENSION = ".kupdate";

    StorageDev(std::string name, std::string path);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    bool isPresent() const { return present_; }
    void setPresent(bool present) { present_ = present; }

    bool hasUpdatePackage();
    // True when path/fileName exists and is a regular file; file-system errors give false.
    bool containsRegularFile(const std::string& fileName) const;

private:
    void scanForUpdatePackage();

    const std::string name_;
    const std::string path_;
    std::atomic<bool> present_{true};
    std::mutex lock_;
    bool scanned_ = false;
    bool hasUpdatePackage_ = false;
};

}  // namespace korvane
