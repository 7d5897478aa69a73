#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/storage/StorageDev.h"
#include "utils/CallbackRegistry.h"

namespace korvane {

enum StorageDevEvents { kDeviceAdded = 0, kDeviceRemoved = 1 };

using StorageDevCallback = std::function<void(std::shared_ptr<StorageDev>, StorageDevEvents)>;

// Watches the sub-directories of a root (one per mounted storage device) once a second from a
// thread of its own, keeps one StorageDev per device in the order they were found, and tells
// its listeners of each device added or removed, each notification on a thread of its own that
// the poll waits for.
//
// Threads: the owned poll thread, from start until stop (or the destructor) joins it; the GUI
// and the update manager read the devices. The devices are shared with their readers. Locks:
// deviceLock_ guards the devices and the run flag; waitLock_ only pairs with wakeUp_; never
// held together.
class StorageDevWatcherImp : public utils::CallbackRegistry<StorageDevCallback> {
public:
    explicit StorageDevWatcherImp(std::string root);
    ~StorageDevWatcherImp();

    // 0 started, 2 already running, 1 the thread could not be created.
    int start();
    // 0 stopped, 3 it was not running.
    int stop();
    // A snapshot of the known devices.
    std::vector<std::shared_ptr<StorageDev>> devices() const;
    // One look at the root: drops devices whose directory is gone, adds new ones.
    void poll();
    const std::string& root() const { return root_; }

private:
    using Pending = std::vector<std::future<void>>;
    void run();
    void RemoveMissingDevices(Pending& pending);
    void AddNewDevices(Pending& pending);
    void startNotification(Pending& pending, const std::shared_ptr<StorageDev>& device, StorageDevEvents event);
    bool isKnown(const std::string& path) const;

    mutable std::mutex deviceLock_;
    std::vector<std::shared_ptr<StorageDev>> devices_;
    bool running_ = false;
    std::thread thread_;
    std::condition_variable wakeUp_;
    std::mutex waitLock_;
    const std::string root_;
};

}  // namespace korvane
