#pragma once

#include "frontend/app/SystemEventThread.h"
#include "frontend/core/registry/CoreControllerModule.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace korvane {
class StorageDevWatcherImp;
}
class UpdatePackageFsNotifier;
class UpdateManager;
class KeyEmitterController;
class SessionManagerController;
class TessaroSessionManager;
class StorageLocationSelectorController;
class UserMangementController;
namespace korvane::frontend {
class ApproveCriticalOperationController;
}
class QGuiApplication;
class SystemEventController;
class SystemEventListener;
class QQmlApplicationEngine;
class SelectionController;
class TextEditController;

// The first half of the interface's object graph: service clients and core controllers up to
// their hand-over to the core module. Members are declared in the order of creation, so they are
// released in reverse; the QML engine goes first.
class CoreGraph {
public:
    CoreGraph(QGuiApplication& application, std::function<void()> signalReady);
    ~CoreGraph();
    CoreGraph(const CoreGraph&) = delete;
    CoreGraph& operator=(const CoreGraph&) = delete;

    QGuiApplication& application() const { return app; }
    QQmlApplicationEngine* engine() const { return qmlEngine.get(); }
    SystemEventThread& systemEvents() const { return *systemEventThread; }
    const QUrl& mainViewUrl() const { return mainUrl; }
    const std::shared_ptr<korvane::StorageDevWatcherImp>& storageWatcher() const { return storageDevWatcher; }
    UserMangementController& userManagement() const { return *userManagementController; }
    // The instrument's session manager: login state, timers, permissions and the active method.
    TessaroSessionManager& sessionManager() const { return *sessionManagerController; }
    // The shared audit-trail client of the controllers.
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrail() const { return coreModule.auditTrail(); }
    StorageLocationSelectorController& locationPicker() const { return *locationSelector; }
    // The software-update client, for the service menu's update controller.
    const std::shared_ptr<UpdateManager>& softwareUpdateManager() const { return updateManager; }
    // Hands the engine's first root object, when it is a window, to the system-event controller.
    void setMainWindow();
    // Deletes the engine, before any controller is released.
    void deleteEngine();

private:
    QGuiApplication& app;
    std::shared_ptr<korvane::StorageDevWatcherImp> storageDevWatcher;  // step 2
    std::shared_ptr<UpdatePackageFsNotifier> updatePackageNotifier;     // step 2
    std::shared_ptr<UpdateManager> updateManager;                       // step 2
    CoreControllerModule coreModule;                           // step 3
    std::unique_ptr<UserMangementController> userManagementController;  // step 4
    std::unique_ptr<TessaroSessionManager> sessionManagerController;  // step 5
    std::unique_ptr<TextEditController> textEdit;              // step 15
    std::unique_ptr<SelectionController> selection;            // step 15
    std::unique_ptr<KeyEmitterController> keyEmitter;          // step 20
    std::unique_ptr<StorageLocationSelectorController> locationSelector;  // step 20
    std::unique_ptr<korvane::frontend::ApproveCriticalOperationController> approval;  // step 25
    std::unique_ptr<SystemEventController> systemEventController;  // step 28
    std::unique_ptr<SystemEventThread> systemEventThread;      // step 28
    std::unique_ptr<SystemEventListener> systemEventListener;  // step 28
    std::unique_ptr<QQmlApplicationEngine> qmlEngine;          // step 33
    QUrl mainUrl;                                              // step 33
};
