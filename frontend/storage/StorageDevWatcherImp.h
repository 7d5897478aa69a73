#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/storage/StorageDev.h"

namespace korvane {

// Watches the sub-directories of a root (one per mounted storage device) once a second from a
// thread of its own and keeps one StorageDev per device, in the order they were found.
class StorageDevWatcherImp {
public:
    explicit StorageDevWatcherImp(std::string root);
    ~StorageDevWatcherImp();
    StorageDevWatcherImp(const StorageDevWatcherImp&) = delete;
    StorageDevWatcherImp& operator=(const StorageDevWatcherImp&) = delete;

    // 0 started, 2 already running, 1 the thread could not be created.
    int start();
    // 0 stopped, 3 it was not running.
    int stop();
    // A snapshot of the known devices.
    std::vector<std::shared_ptr<StorageDev>> devices() const;
    // One look at the root: drops devices whose directory is gone, adds new ones.
    void poll();

private:
    void run();
    void removeMissingDevices();
    void addNewDevices();
    bool isKnown(const std::string& path) const;

    const std::string root_;
    mutable std::mutex deviceLock_;
    std::vector<std::shared_ptr<StorageDev>> devices_;
    bool running_ = false;
    std::thread thread_;
    std::mutex waitLock_;
    std::condition_variable wakeUp_;
};

}  // namespace korvane
