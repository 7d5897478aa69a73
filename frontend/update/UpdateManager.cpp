#include "frontend/update/UpdateManager.h"

#include <map>
#include <vector>

#include "frontend/constants/SoftwareUpdateNames.h"
#include "logging/Logger.h"

namespace constants = korvane::frontend::constants;
namespace texts = korvane::update_texts;

std::string UpdateManagerEvent::typeName(int type) {
    static const std::vector<std::string> names = {"UPDATE_PACKAGE_ADDED", "UPDATE_PACKAGE_REMOVED", "STATE_CHANGED",
                                                   "ERROR",       "LOG_PROGRESS", "LOG_WARNING",
                                                   "LOG_ERROR",   "LOG_DEBUG",    "LOG_INFO"};
    return type >= 0 && type < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(type)] : "UNKNOWN";
}

void UpdatePackageRegistry::insertPackage(const std::shared_ptr<korvane::UpdatePackage>& package) {
    std::lock_guard<std::mutex> guard(lock);
    packages[package->uuid()] = package;
}

void UpdatePackageRegistry::removePackage(const std::string& uuid) {
    std::lock_guard<std::mutex> guard(lock);
    packages.erase(uuid);
}

std::shared_ptr<korvane::UpdatePackage> UpdatePackageRegistry::findPackage(const std::string& uuid) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = packages.find(uuid);
    return found == packages.end() ? nullptr : found->second;
}

void UpdatePackageRegistry::clear() {
    std::lock_guard<std::mutex> guard(lock);
    packages.clear();
}

UpdateManager::UpdateManager(std::shared_ptr<UpdatePackageNotifier> packageNotifier)
    : sessionManager([this](std::shared_ptr<korvane::UpdateEvent> event) { onUpdateEvent(event); }),
      notifier(std::move(packageNotifier)) {
    sessionManager.registerCallback(
        [this](UpdateSessionEvent event, const std::string& text) { onSessionEvent(event, text); });
}

UpdateManager::~UpdateManager() { stopPackageMonitoring(); }

UpdateManager::State UpdateManager::stateFromName(const std::string& name) {
    return static_cast<State>(constants::updateStateNumber(name));
}

std::string UpdateManager::stateName(int state) {
    switch (state) {
    case IDLE: return constants::UPDATE_STATE_IDLE;
    case UPDATE_INPROGRESS: return constants::UPDATE_STATE_IN_PROGRESS;
    case UPDATE_SUCCESSFUL: return constants::UPDATE_STATE_SUCCESSFUL;
    case UPDATE_FAILED: return constants::UPDATE_STATE_FAILED;
    default: return constants::UPDATE_STATE_INVALID;
    }
}

UpdateManager::State UpdateManager::state() {
    std::lock_guard<std::mutex> guard(stateLock);
    return currentState;
}

void UpdateManager::setState(State value) {
    std::lock_guard<std::mutex> guard(stateLock);
    currentState = value;
}

void UpdateManager::setStateAndReport(State value) {
    setState(value);
    LogEvents(UpdateManagerEvent::STATE_CHANGED, stateName(state()));
}

void UpdateManager::LogEvents(int type, const std::string& message) {
    auto event = std::make_shared<UpdateManagerEvent>(type, message);
    korvane::logging::Logger::instance().information(constants::UPDATE_MANAGER_LOG_PREFIX + "LogEvents:" +
                                                      UpdateManagerEvent::typeName(type) + " , msg: " + message);
    notify(event);
}

void UpdateManager::refuse(const korvane::UpdateText& reason) {
    const std::string text = korvane::englishUpdateText(reason);
    LogEvents(UpdateManagerEvent::LOG_ERROR, text);
    LogEvents(UpdateManagerEvent::ERROR, text);
}

void UpdateManager::startPackageMonitoring() {
    std::lock_guard<std::mutex> guard(operationLock);
    if (monitoring) return;
    monitoring = true;
    packages.clear();
    notifierRegistrationId = notifier->registerCallback(
        [this](std::shared_ptr<korvane::UpdatePackage> package, UpdatePackageNotifierEvent event) {
            onPackageEvent(package, event);
        });
    for (const auto& package : notifier->getUpdatePackages()) {
        packages.insertPackage(package);
        onPackageEvent(package, kPackageAdded);
    }
}

void UpdateManager::stopPackageMonitoring() {
    std::lock_guard<std::mutex> guard(operationLock);
    if (!monitoring) return;
    notifier->unregisterCallback(notifierRegistrationId);
    monitoring = false;
}

void UpdateManager::startUpdate(const std::string& uuid) {
    std::lock_guard<std::mutex> guard(operationLock);
    switch (state()) {
    case IDLE:
    case UPDATE_FAILED: {
        if (sessionManager.isSessionInitialized()) {
            sessionManager.startTerminateTask(0);
            LogEvents(UpdateManagerEvent::LOG_WARNING, "Killing session: Previous update session is still active.");
        }
        const auto package = packages.findPackage(uuid);
        if (!package) {
            refuse(texts::MANAGER_PACKAGE_NOT_FOUND);
            setStateAndReport(UPDATE_FAILED);
        } else if (sessionManager.startInitTask(package)) {
            LogEvents(UpdateManagerEvent::LOG_DEBUG, "New Update Session created.");
            setStateAndReport(UPDATE_INPROGRESS);
        } else {
            refuse(texts::SESSION_NOT_STARTED);
            setStateAndReport(UPDATE_FAILED);
        }
        break;
    }
    case UPDATE_INPROGRESS:
        refuse(texts::ALREADY_IN_PROGRESS);
        break;
    case UPDATE_SUCCESSFUL:
        refuse(texts::REBOOT_NEEDED);
        break;
    default:
        break;
    }
}

void UpdateManager::terminateUpdate() {
    std::lock_guard<std::mutex> guard(operationLock);
    switch (state()) {
    case IDLE:
    case UPDATE_SUCCESSFUL:
    case UPDATE_FAILED:
        LogEvents(UpdateManagerEvent::LOG_WARNING, "No update in progress.");
        break;
    case UPDATE_INPROGRESS:
        if (sessionManager.isSessionInitialized()) {
            if (sessionManager.startTerminateTask(0))
                LogEvents(UpdateManagerEvent::LOG_DEBUG, "Update Session termination started.");
            else
                LogEvents(UpdateManagerEvent::LOG_WARNING, "Update Session termination Error.");
        } else {
            LogEvents(UpdateManagerEvent::LOG_DEBUG, "Update Session is already terminated.");
        }
        setStateAndReport(UPDATE_FAILED);
        break;
    default:
        break;
    }
}

void UpdateManager::onPackageEvent(std::shared_ptr<korvane::UpdatePackage> package, UpdatePackageNotifierEvent event) {
    if (!package) return;
    if (event == kPackageAdded) {
        packages.insertPackage(package);
        notify(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, package, ""));
    } else if (event == kPackageRemoved) {
        packages.removePackage(package->uuid());
        notify(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_REMOVED, package, ""));
    }
}

void UpdateManager::onSessionEvent(UpdateSessionEvent event, const std::string& text) {
    switch (static_cast<int>(event)) {
    case kSessionInitFailed: {
        LogEvents(UpdateManagerEvent::LOG_WARNING, text);
        std::lock_guard<std::mutex> guard(operationLock);
        if (state() == UPDATE_INPROGRESS) {
            LogEvents(UpdateManagerEvent::ERROR, text);
            setStateAndReport(UPDATE_FAILED);
            sessionManager.startTerminateTask(0);
        }
        break;
    }
    case kSessionTerminateError:
        LogEvents(UpdateManagerEvent::LOG_WARNING, text);
        break;
    case kSessionTaskError:
        LogEvents(UpdateManagerEvent::LOG_DEBUG, text);
        break;
    case kSessionInfo:
    case 0:
    case 1:
        LogEvents(UpdateManagerEvent::LOG_INFO, text);
        break;
    default:
        break;
    }
}

void UpdateManager::onUpdateEvent(std::shared_ptr<korvane::UpdateEvent> event) {
    if (!event) return;
    switch (event->kind()) {
    case korvane::UpdateEvent::kHandlerMessage:
        handleEngineMessage(event->message());
        break;
    case korvane::UpdateEvent::kNoHandler:
    case korvane::UpdateEvent::kAborted:
        handleEngineAbort(event);
        break;
    default:
        break;
    }
}

void UpdateManager::handleEngineMessage(const std::shared_ptr<korvane::UpdateHandlerMessage>& message) {
    if (!message) return;
    const std::string& text = message->text();
    switch (message->code()) {
    case 1:
        handleUpdateStatus(text);
        break;
    case 2:
        LogEvents(UpdateManagerEvent::LOG_INFO, text);
        break;
    case 3: {
        LogEvents(UpdateManagerEvent::LOG_ERROR, text);
        std::lock_guard<std::mutex> guard(operationLock);
        if (state() == UPDATE_INPROGRESS) {
            setStateAndReport(UPDATE_FAILED);
            sessionManager.startTerminateTask(5000);
        }
        break;
    }
    case 4:
        LogEvents(UpdateManagerEvent::LOG_WARNING, text);
        break;
    case 5:
        LogEvents(UpdateManagerEvent::LOG_DEBUG, text);
        break;
    case 6:
        LogEvents(UpdateManagerEvent::LOG_PROGRESS, text);
        break;
    default:
        break;
    }
}

void UpdateManager::handleEngineAbort(const std::shared_ptr<korvane::UpdateEvent>& event) {
    std::string reason = event->messageText();
    if (!event->message())
        reason = event->kind() == korvane::UpdateEvent::kNoHandler ? "no update handler" : "handler tasks not started";
    LogEvents(UpdateManagerEvent::LOG_DEBUG, "Upadate aborted by update Engine: " + reason);
    std::lock_guard<std::mutex> guard(operationLock);
    if (state() == UPDATE_INPROGRESS) {
        refuse(texts::ENGINE_ABORTED);
        setStateAndReport(UPDATE_FAILED);
        sessionManager.startTerminateTask(5000);
    }
}

void UpdateManager::handleUpdateStatus(const std::string& status) {
    std::lock_guard<std::mutex> guard(operationLock);
    const State entered = state();
    if (status == constants::UPDATE_EVENT_FAILURE) {
        LogEvents(UpdateManagerEvent::LOG_ERROR, "Update Status: " + status);
        if (entered == UPDATE_INPROGRESS) {
            LogEvents(UpdateManagerEvent::ERROR, korvane::englishUpdateText(texts::UPDATE_FAILED_SEE_LOGS));
            setStateAndReport(UPDATE_FAILED);
            sessionManager.startTerminateTask(5000);
        }
    } else if (status == constants::UPDATE_EVENT_SUCCESS) {
        LogEvents(UpdateManagerEvent::LOG_INFO, "Update Successful.");
        if (entered == UPDATE_INPROGRESS) {
            setStateAndReport(UPDATE_SUCCESSFUL);
            sessionManager.startTerminateTask(5000);
        }
    } else {
        LogEvents(UpdateManagerEvent::LOG_INFO, "Update Status: " + status);
    }
}
