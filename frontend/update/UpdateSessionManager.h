#pragma once

#include <Poco/RunnableAdapter.h>
#include <Poco/Thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "frontend/update/UpdateEngine.h"
#include "frontend/update/UpdatePackage.h"
#include "utils/CallbackRegistry.h"

enum UpdateSessionEvent {
    kSessionInitFailed = 2,
    kSessionTerminateError = 3,
    kSessionTaskError = 4,
    kSessionInfo = 5,
};

using UpdateSessionCallback = std::function<void(UpdateSessionEvent, const std::string&)>;

// Runs an update session's two long steps off the caller's thread: the init task prepares and
// validates the package and starts an engine on it; the terminate task, after an optional
// delay, cancels the engine and undoes the preparation.
//
// Threads: the update manager starts the tasks from the GUI and its event threads; the owned
// init and terminate threads run them. It owns the engine; the package is shared. Locks:
// taskLock guards the starts of the two threads; sessionLock is held for a whole init or
// terminate task, never under taskLock.
class UpdateSessionManager : public korvane::utils::CallbackRegistry<UpdateSessionCallback> {
public:
    explicit UpdateSessionManager(korvane::UpdateEventCallback engineEventCallback);
    ~UpdateSessionManager();

    bool startInitTask(std::shared_ptr<korvane::UpdatePackage> package);
    bool startTerminateTask(std::int64_t delayMs);
    bool isSessionInitialized() const { return sessionInitialized.load(); }
    bool isSessionTerminated() const { return sessionTerminated.load(); }
    bool isSessionBeingTerminated() const { return sessionBeingTerminated.load(); }
    std::string& appendStatus(std::string& text) const;

    void TaskInit();
    void TaskTerminate();

private:
    std::mutex taskLock;
    korvane::UpdateEventCallback engineEventCallback;
    std::uint64_t engineRegistrationId = 0;
    std::unique_ptr<korvane::UpdateEngine> engine;
    std::shared_ptr<korvane::UpdatePackage> package;
    std::shared_ptr<korvane::UpdatePackage> preparedPackage;
    std::mutex sessionLock;
    Poco::Thread initThread;
    std::atomic<bool> sessionInitialized{false};
    std::int64_t terminateDelayMs = 0;
    Poco::Thread terminateThread;
    std::atomic<bool> sessionTerminated{true};
    std::atomic<bool> sessionBeingTerminated{false};
    Poco::RunnableAdapter<UpdateSessionManager> initRunnable;
    Poco::RunnableAdapter<UpdateSessionManager> terminateRunnable;
};
