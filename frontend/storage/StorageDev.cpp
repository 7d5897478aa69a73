#include "frontend/storage/StorageDev.h"

#include <filesystem>

#include "logging/Logger.h"

namespace korvane {

namespace fs = std::filesystem;

StorageDev::StorageDev(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {
    logging::Logger::instance().trace("StorageDev: >" + name_ + "< >" + path_ + "< created");
}

bool StorageDev::hasUpdatePackage() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!scanned_) {
        scanned_ = true;
        scanForUpdatePackage();
    }
    return hasUpdatePackage_;
}

void StorageDev::scanForUpdatePackage() {
    auto& log = logging::Logger::instance();
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            if (entry.is_regular_file() &&
                entry.path().extension() == UPDATE_PACKAGE_EXTENSION) {
                log.debug("New Update Package Found: " + entry.path().string());
                hasUpdatePackage_ = true;
            } else {
                log.debug("Ignoring file: " + entry.path().string());
            }
        }
        if (!hasUpdatePackage_) log.debug("No Update Package Found");
    } catch (const fs::filesystem_error& error) {
        log.warning(std::string("Error >> HelperFnUpdateDevCheck: Exception") + error.what());
    }
}

bool StorageDev::containsRegularFile(const std::string& fileName) const {
    std::error_code error;
    return fs::is_regular_file(fs::path(path_) / fileName, error) && !error;
}

}  // namespace korvane
