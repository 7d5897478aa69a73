#include "frontend/storage/StorageDevWatcherImp.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

#include "logging/Logger.h"

namespace korvane {

namespace fs = std::filesystem;

StorageDevWatcherImp::StorageDevWatcherImp(std::string root) : root_(std::move(root)) {}

StorageDevWatcherImp::~StorageDevWatcherImp() { stop(); }

int StorageDevWatcherImp::start() {
    auto& log = logging::Logger::instance();
    std::lock_guard<std::mutex> guard(deviceLock_);
    if (running_) {
        log.warning("trying to start Thread:  is already active!!");
        return 2;
    }
    running_ = true;
    log.information("Starting StorageDevWatcher thread.");
    try {
        thread_ = std::thread(&StorageDevWatcherImp::run, this);
    } catch (const std::bad_alloc& error) {
        running_ = false;
        log.error(std::string("exception while Allocating memory for starting thread: ") + error.what());
        return 1;
    } catch (const std::system_error& error) {
        running_ = false;
        log.error(std::string("exception while starting thread: ") + error.what());
        return 1;
    } catch (...) {
        running_ = false;
        log.error("exception while starting thread.");
        return 1;
    }
    return 0;
}

int StorageDevWatcherImp::stop() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> guard(deviceLock_);
        if (!running_ || !thread_.joinable()) {
            logging::Logger::instance().warning("error while stopWatcherThread thread is alreay inactive");
            return 3;
        }
        running_ = false;
        ending = std::move(thread_);
    }
    {
        std::lock_guard<std::mutex> wait(waitLock_);
        wakeUp_.notify_all();
    }
    try {
        ending.join();
    } catch (const std::system_error& error) {
        logging::Logger::instance().warning(std::string("Exception thrown while joining thread: ") + error.what());
    } catch (...) {
        logging::Logger::instance().warning("Exception thrown while joining thread.");
    }
    return 0;
}

std::vector<std::shared_ptr<StorageDev>> StorageDevWatcherImp::devices() const {
    std::lock_guard<std::mutex> guard(deviceLock_);
    return devices_;
}

void StorageDevWatcherImp::run() {
    std::unique_lock<std::mutex> wait(waitLock_);
    while (true) {
        const bool woken = wakeUp_.wait_until(wait, std::chrono::steady_clock::now() + std::chrono::seconds(1),
                                              [this] {
                                                  std::lock_guard<std::mutex> guard(deviceLock_);
                                                  return !running_;
                                              });
        if (woken) return;
        poll();
    }
}

void StorageDevWatcherImp::poll() {
    std::lock_guard<std::mutex> guard(deviceLock_);
    Pending pending;
    RemoveMissingDevices(pending);
    AddNewDevices(pending);
    for (auto& notification : pending) {
        try {
            notification.get();
        } catch (const std::exception& error) {
            logging::Logger::instance().warning(std::string("Exception in async callback: ") + error.what());
        } catch (...) {
            logging::Logger::instance().warning("Unknown exception in async callback");
        }
    }
}

void StorageDevWatcherImp::startNotification(Pending& pending, const std::shared_ptr<StorageDev>& device,
                                             StorageDevEvents event) {
    pending.push_back(std::async(std::launch::async, [this, device, event] { notify(device, event); }));
}

void StorageDevWatcherImp::RemoveMissingDevices(Pending& pending) {
    auto& log = logging::Logger::instance();
    std::vector<std::shared_ptr<StorageDev>> kept;
    for (const auto& device : devices_) {
        std::error_code error;
        const fs::file_status status = fs::status(device->path(), error);
        if (error && status.type() != fs::file_type::not_found) {
            log.debug("Filesystem error checking device path: " + error.message());
            kept.push_back(device);
        } else if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) {
            log.information("Device missing; scheduling removal: path: " + device->path());
            device->setAvailable(false);
            try {
                startNotification(pending, device, kDeviceRemoved);
            } catch (const std::exception& failure) {
                log.warning(std::string("Exception in async callback: ") + failure.what());
            }
        } else {
            kept.push_back(device);
        }
    }
    devices_.swap(kept);
}

void StorageDevWatcherImp::AddNewDevices(Pending& pending) {
    std::error_code error;
    if (!fs::is_directory(root_, error)) return;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(root_)) {
            if (!entry.is_directory() || isKnown(entry.path().string())) continue;
            logging::Logger::instance().information("adding new Device to list: path: " + entry.path().string());
            devices_.push_back(std::make_shared<StorageDev>(entry.path().filename().string(), entry.path().string()));
            startNotification(pending, devices_.back(), kDeviceAdded);
        }
    } catch (const fs::filesystem_error& failure) {
        logging::Logger::instance().warning(std::string("Error while updating dev List: Exception") + failure.what());
    } catch (...) {
        logging::Logger::instance().warning("Error while updating dev List: Exception");
    }
}

bool StorageDevWatcherImp::isKnown(const std::string& path) const {
    const std::string name = fs::path(path).filename().string();
    for (const auto& device : devices_) {
        std::error_code error;
        if (device->name() == name || device->path() == path || fs::equivalent(device->path(), path, error)) {
            return true;
        }
    }
    return false;
}

}  // namespace korvane
