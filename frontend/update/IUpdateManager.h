#pragma once

#include "frontend/update/UpdatePackage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One report of the update manager to its listeners.
class UpdateManagerEvent {
public:
    enum Type {
        UPDATE_PACKAGE_ADDED = 0,
        UPDATE_PACKAGE_REMOVED = 1,
        STATE_CHANGED = 2,
        ERROR = 3,
        LOG_PROGRESS = 4,
        LOG_WARNING = 5,
        LOG_ERROR = 6,
        LOG_DEBUG = 7,
        LOG_INFO = 8,
    };

    UpdateManagerEvent(int type, std::string message) : type_(type), message_(std::move(message)) {}
    UpdateManagerEvent(int type, std::shared_ptr<korvane::UpdatePackage> package, std::string message)
        : type_(type), message_(std::move(message)), package_(std::move(package)) {}
    virtual ~UpdateManagerEvent() = default;

    int type() const { return type_; }
    const std::string& message() const { return message_; }
    std::shared_ptr<korvane::UpdatePackage> package() const { return package_; }
    static std::string typeName(int type);

private:
    int type_;
    std::string message_;
    std::shared_ptr<korvane::UpdatePackage> package_;
};

using UpdateManagerCallback = std::function<void(std::shared_ptr<UpdateManagerEvent>)>;

// What the service menu uses of the software-update client: package monitoring, one update at a
// time, and the stream of its events. Callbacks run on the thread that raised the event.
class IUpdateManager {
public:
    virtual ~IUpdateManager() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void startUpdate(const std::string& uuid) = 0;
    virtual std::uint64_t registerCallback(const UpdateManagerCallback& callback) = 0;
    virtual void unregisterCallback(std::uint64_t id) = 0;
};
