#include "frontend/storage/StorageDev.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "frontend/constants/SoftwareUpdateNames.h"
#include "frontend/update/FsCpioUpdateImage.h"
#include "logging/Logger.h"

namespace korvane {

namespace fs = std::filesystem;
using frontend::constants::UPDATE_IMAGE_INFO_FILE_NAME;
using frontend::constants::UPDATE_PACKAGE_EXTENSION;

StorageDev::StorageDev(std::string name, std::string path) : path_(std::move(path)), name_(std::move(name)) {
    logging::Logger::instance().trace("StorageDev: >" + name_ + "< >" + path_ + "< created");
}

StorageDev::~StorageDev() {
    logging::Logger::instance().trace("StorageDev: >" + name_ + "< >" + path_ + "< destroyed");
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& package : packages_) package->setAvailable(false);
}

void StorageDev::setAvailable(bool available) {
    std::lock_guard<std::mutex> guard(lock_);
    available_ = available;
    if (!available) {
        for (const auto& package : packages_) package->setAvailable(false);
    }
}

std::vector<std::shared_ptr<UpdatePackage>> StorageDev::updatePackages() {
    ensureScanned();
    std::lock_guard<std::mutex> guard(lock_);
    return packages_;
}

bool StorageDev::hasUpdatePackage() {
    ensureScanned();
    std::lock_guard<std::mutex> guard(lock_);
    return hasUpdatePackage_;
}

void StorageDev::ensureScanned() {
    std::lock_guard<std::mutex> guard(lock_);
    if (scanned_) return;
    scanned_ = true;
    HelperFnUpdateDevCheck();
}

bool StorageDev::containsRegularFile(const std::string& fileName) const {
    std::error_code error;
    return fs::is_regular_file(fs::path(path_) / fileName, error) && !error;
}

bool StorageDev::staysEmpty(const std::string& directory, int attempts, int pauseMs) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const fs::file_status status = fs::status(directory);
        if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::none &&
            !fs::is_empty(directory)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

void StorageDev::HelperFnUpdateDevCheck() {
    auto& log = logging::Logger::instance();
    try {
        if (staysEmpty(path_, 5, 100)) {
            log.debug("No Update Package Found");
            hasUpdatePackage_ = false;
            return;
        }
        std::vector<fs::directory_entry> entries{fs::directory_iterator(path_), fs::directory_iterator()};
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const fs::directory_entry& entry : entries) {
            const std::string fullPath = entry.path().string();
            // A link counts by its target; a dangling one is no regular file.
            std::error_code statusError;
            const bool regular = fs::is_regular_file(entry.path(), statusError);
            if (statusError && statusError != std::errc::no_such_file_or_directory)
                throw fs::filesystem_error("status", entry.path(), statusError);
            if (!regular || entry.path().extension() != UPDATE_PACKAGE_EXTENSION) {
                log.debug("Ignoring file: " + fullPath);
                continue;
            }
            log.debug("New Update Package Found: " + fullPath);
            auto info = std::make_shared<FsCpioUpdateImageInfo>(fullPath, fullPath, UPDATE_IMAGE_INFO_FILE_NAME);
            if (!info->prepare()) {
                log.warning("Error >> HelperFnUpdateDevCheck: while parsing/extracting imageInfo: " + fullPath + ": " +
                            info->errorText());
                continue;
            }
            log.debug("New Update Image Info prepared: " + fullPath);
            auto image = std::make_shared<FsCpioUpdateImage>(fullPath, fullPath, info->imageFileName());
            packages_.push_back(std::make_shared<UpdatePackage>(fullPath, image, info));
            hasUpdatePackage_ = true;
        }
    } catch (const fs::filesystem_error& error) {
        log.warning(std::string("Error >> HelperFnUpdateDevCheck: Exception") + error.what());
    }
}

}  // namespace korvane
