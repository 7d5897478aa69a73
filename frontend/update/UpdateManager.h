#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "frontend/update/UpdateHandlerMessage.h"
#include "frontend/update/UpdatePackage.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "frontend/update/UpdateSessionManager.h"
#include "utils/CallbackRegistry.h"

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

// The update packages known now, by uuid.
class UpdatePackageRegistry {
public:
    void insertPackage(const std::shared_ptr<korvane::UpdatePackage>& package);
    void removePackage(const std::string& uuid);
    std::shared_ptr<korvane::UpdatePackage> findPackage(const std::string& uuid);
    void clear();

private:
    std::mutex lock;
    std::unordered_map<std::string, std::shared_ptr<korvane::UpdatePackage>> packages;
};

using UpdateManagerCallback = std::function<void(std::shared_ptr<UpdateManagerEvent>)>;

// The software-update client's facade: the packages on storage, one update session at a time,
// and one stream of events (states, progress, log lines) for its listeners.
class UpdateManager : public korvane::utils::CallbackRegistry<UpdateManagerCallback> {
public:
    enum State { INVALID = 0, IDLE = 1, UPDATE_INPROGRESS = 2, UPDATE_SUCCESSFUL = 3, UPDATE_FAILED = 4 };

    explicit UpdateManager(std::shared_ptr<UpdatePackageNotifier> notifier);
    ~UpdateManager();

    void startPackageMonitoring();
    void stopPackageMonitoring();
    void startUpdate(const std::string& uuid);
    void terminateUpdate();
    static State stateFromName(const std::string& name);
    static std::string stateName(int state);
    State state();

private:
    void LogEvents(int type, const std::string& message);
    void refuse(const std::string& text);
    void setState(State value);
    void setStateAndReport(State value);
    void onPackageEvent(std::shared_ptr<korvane::UpdatePackage> package, UpdatePackageNotifierEvent event);
    void onSessionEvent(UpdateSessionEvent event, const std::string& text);
    void onUpdateEvent(std::shared_ptr<korvane::UpdateEvent> event);
    void handleEngineMessage(const std::shared_ptr<korvane::UpdateHandlerMessage>& message);
    void handleEngineAbort(const std::shared_ptr<korvane::UpdateEvent>& event);
    void handleUpdateStatus(const std::string& status);

    std::mutex operationLock;
    std::atomic<bool> monitoring{false};
    std::mutex stateLock;
    State currentState = IDLE;
    UpdatePackageRegistry packages;
    UpdateSessionManager sessionManager;
    std::shared_ptr<UpdatePackageNotifier> notifier;
    std::uint64_t notifierRegistrationId = 0;
};
