#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "frontend/update/IUpdateManager.h"
#include "frontend/update/UpdateHandlerMessage.h"
#include "frontend/update/UpdatePackage.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "frontend/update/UpdateSessionManager.h"
#include "frontend/update/UpdateTexts.h"
#include "utils/CallbackRegistry.h"

// The update packages known now, by uuid.
//
// Threads: the notifier's threads add and remove; the GUI and the session look up. Locks: lock
// guards the map.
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

// The software-update client's facade: the packages on storage, one update session at a time,
// and one stream of events (states, progress, log lines) for its listeners.
//
// Threads: the GUI starts and ends updates; the notifier, the session's threads and the engine's
// pool deliver events. It owns the registry and the session manager; the notifier is shared.
// Locks: operationLock (monitoring, start, end and the events that change the run) is taken
// before stateLock (the state only).
class UpdateManager : public IUpdateManager, public korvane::utils::CallbackRegistry<UpdateManagerCallback> {
public:
    enum State { INVALID = 0, IDLE = 1, UPDATE_INPROGRESS = 2, UPDATE_SUCCESSFUL = 3, UPDATE_FAILED = 4 };

    explicit UpdateManager(std::shared_ptr<UpdatePackageNotifier> notifier);
    ~UpdateManager();

    void startPackageMonitoring();
    void stopPackageMonitoring();
    void startUpdate(const std::string& uuid) override;
    void start() override { startPackageMonitoring(); }
    void stop() override { stopPackageMonitoring(); }
    std::uint64_t registerCallback(const UpdateManagerCallback& callback) override {
        return CallbackRegistry::registerCallback(callback);
    }
    void unregisterCallback(std::uint64_t id) override { CallbackRegistry::unregisterCallback(id); }
    void terminateUpdate();
    static State stateFromName(const std::string& name);
    static std::string stateName(int state);
    State state();

private:
    void LogEvents(int type, const std::string& message);
    void refuse(const korvane::UpdateText& reason);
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
