/*
 * Starts and ends an update session on two owned threads, with atomic flags deciding which start
 * is accepted. A start method checks the flags under taskLock, stores the task's input in a member
 * and starts the thread. Its return value tells only whether the thread was started; the outcome
 * comes later through notify. TaskInit prepares, validates and starts the engine, and
 * TaskTerminate reverses that. Both hold sessionLock while they work, so an initialisation
 * accepted during a termination runs after it.
 */
#include "frontend/update/UpdateSessionManager.h"

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "frontend/update/UpdatePackageValidator.h"
#include "frontend/update/UpdateTexts.h"
#include "logging/Logger.h"

using korvane::UpdateEngine;
using korvane::UpdatePackage;
using korvane::UpdatePackageValidator;

namespace {
// Why a package could not be prepared: the failing artifact's own reason, else the package's.
std::string preparationFailure(const UpdatePackage& package) {
    // The image information comes first, so its error wins when both artifacts have one. A null
    // artifact is skipped.
    for (const std::shared_ptr<korvane::utils::BaseArtifactObj>& artifact :
         {std::shared_ptr<korvane::utils::BaseArtifactObj>(package.imageInfo()),
          std::shared_ptr<korvane::utils::BaseArtifactObj>(package.image())}) {
        if (artifact && artifact->hasError()) return artifact->errorText();
    }
    return package.errorText();
}
}  // namespace

UpdateSessionManager::UpdateSessionManager(korvane::UpdateEventCallback callback)
    : engineEventCallback(std::move(callback)),
      initRunnable(*this, &UpdateSessionManager::TaskInit),
      terminateRunnable(*this, &UpdateSessionManager::TaskTerminate) {}

UpdateSessionManager::~UpdateSessionManager() {
    // Both tasks use this object to their end.
    if (initThread.isRunning()) initThread.join();
    if (terminateThread.isRunning()) terminateThread.join();
    // A session that is still live is ended here on the destroying thread, including a wait of
    // terminateDelayMs as it was last set.
    if (!sessionTerminated && !sessionBeingTerminated) TaskTerminate();
    engine.reset();
}

bool UpdateSessionManager::startInitTask(std::shared_ptr<UpdatePackage> updatePackage) {
    std::lock_guard<std::mutex> guard(taskLock);
    try {
        // A new object counts as terminated, so its first start passes. A start during a
        // termination passes too, and TaskInit then waits for sessionLock. A live session is
        // refused, and the flags appended to the text show why.
        if (!initThread.isRunning() && (sessionTerminated || sessionBeingTerminated)) {
            // Collects the finished previous run without waiting, so that the same thread object
            // can be started again.
            initThread.tryJoin(0);
            package = std::move(updatePackage);
            // The package must be stored before this call, because TaskInit reads it without
            // taskLock.
            initThread.start(initRunnable);
            notify(kSessionInfo, std::string("Update Session Manager: Session init task started"));
            return true;
        }
        std::string text = "Update Session Manager: ERROR: Session init task is already running.";
        notify(kSessionTaskError, appendStatus(text));
        return false;
    } catch (...) {
        notify(kSessionTaskError, std::string("Update Session Manager: ERROR: Session init task Exception."));
        return false;
    }
}

bool UpdateSessionManager::startTerminateTask(std::int64_t delayMs) {
    std::lock_guard<std::mutex> guard(taskLock);
    try {
        // Without a live session there is nothing to end: a new object has sessionTerminated set
        // and is refused here.
        if (!sessionTerminated && !sessionBeingTerminated && !terminateThread.isRunning()) {
            terminateThread.tryJoin(0);
            terminateDelayMs = delayMs;
            terminateThread.start(terminateRunnable);
            notify(kSessionInfo, std::string("Update Session Manager: Session terminate task started"));
            return true;
        }
        std::string text = "Update Session Manager: ERROR: Session terminate task is already running.";
        notify(kSessionTaskError, appendStatus(text));
        return false;
    } catch (...) {
        std::string text = "Update Session Manager: ERROR: exception: while starting Session terminate task.";
        notify(kSessionTaskError, appendStatus(text));
        return false;
    }
}

// Extends the caller's string and returns that same string, so the call can stand inside notify.
// The flags are read one after the other, not as one snapshot.
std::string& UpdateSessionManager::appendStatus(std::string& text) const {
    auto flag = [](bool value) { return value ? "true" : "false"; };
    text += " ( sessionIinitTaskStatus: ";
    text += flag(initThread.isRunning());
    text += "( , sessionIinitStatus: ";
    text += flag(sessionInitialized);
    text += "( , sessionTerminateTaskStatus: ";
    text += flag(terminateThread.isRunning());
    text += "( , sessionTerminateStatus: ";
    text += flag(sessionTerminated);
    text += "( , sessionisBeingTerminateStatus: ";
    text += flag(sessionBeingTerminated);
    text += " )";
    return text;
}

void UpdateSessionManager::TaskInit() {
    std::lock_guard<std::mutex> session(sessionLock);
    // Declared after the session guard and so destroyed before it: a future of an asynchronous
    // launch waits in its destructor, which ends those notices before sessionLock is released.
    std::vector<std::future<void>> notices;
    std::shared_ptr<UpdatePackageValidator> validator;
    auto notice = [&](const char* text) {
        try {
            // The notice runs later and captures just the pointer, so the text has to be a literal
            // or live as long.
            notices.push_back(std::async([this, text] { notify(kSessionInfo, std::string(text)); }));
        } catch (const std::system_error&) {
            // No thread for the notice: it is not delivered.
        }
    };
    bool attempted = false;
    try {
        notice("Preparing update package for update.");
        // Set before prepare, so that a preparation that fails or throws halfway is undone as
        // well.
        attempted = true;
        const bool prepared = package->prepare();
        if (!prepared) {
            notify(kSessionInitFailed,
                   korvane::englishUpdateText(korvane::update_texts::PACKAGE_NOT_PREPARED, preparationFailure(*package)));
        } else {
            validator = std::make_shared<UpdatePackageValidator>(package);
            notice("Validating update package for update.");
            if (!validator->validate()) {
                notify(kSessionInitFailed,
                       korvane::englishUpdateText(korvane::update_texts::PACKAGE_NOT_VALID, validator->errorText()));
            } else {
                notice("Update package is valid. Initializing update engine.");
                preparedPackage = package;
                engine = std::make_unique<UpdateEngine>();
                // Registered before startUpdate, so that the listener misses no early event.
                engineRegistrationId = engine->registerCallback(engineEventCallback);
                engine->startUpdate(preparedPackage);
                // From here on startTerminateTask accepts a termination; until now the session
                // still counted as terminated.
                sessionTerminated = false;
                sessionInitialized = true;
                notify(kSessionInfo, std::string("Update Session Manager: Update Session initilized."));
                return;
            }
        }
    } catch (...) {
        notify(kSessionInitFailed, korvane::englishUpdateText(korvane::update_texts::SESSION_INIT_EXCEPTION));
    }
    // A failed initialisation leaves no extracted file behind.
    try {
        // Reached after a failed preparation, a failed validation or an exception; success has
        // returned above.
        if (attempted && package) package->undoPrepare();
    } catch (...) {
    }
}

void UpdateSessionManager::TaskTerminate() {
    korvane::logging::Logger::instance().trace(">> task_terminate");
    std::lock_guard<std::mutex> session(sessionLock);
    // Set before the delay, so that startInitTask already accepts a new start while this task
    // sleeps.
    sessionBeingTerminated = true;
    try {
        if (terminateDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(terminateDelayMs));
        // The engine is cancelled before the extracted image is removed, since it was started on
        // that package.
        if (engine) engine->cancelUpdate();
        if (preparedPackage && !preparedPackage->undoPrepare())
            notify(kSessionInfo, std::string("Update Session Manager: Warning: can not undoPrepare update package."));
        sessionInitialized = false;
        sessionBeingTerminated = false;
        notify(kSessionInfo, std::string("Update Session Manager: update session terminated."));
        sessionTerminated = true;
    } catch (...) {
        // sessionTerminated stays false here, so a further termination can be started.
        sessionBeingTerminated = false;
        notify(kSessionTerminateError,
               std::string("Update Session Manager: Error: Exception: while terminating update session."));
    }
}
