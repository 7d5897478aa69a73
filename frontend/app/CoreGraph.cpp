#include "frontend/app/CoreGraph.h"

#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/services/ApproveCriticalOperationController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/services/SystemEventController.h"
#include "frontend/core/services/SystemEventListener.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/update/UpdateManager.h"
#include "frontend/update/UpdatePackageNotifier.h"
#include "utils/UsbMountBase.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;

CoreGraph::CoreGraph(QGuiApplication& application, std::function<void()> signalReady) : app(application) {
    // Started by the load check once the main view exists.
    storageDevWatcher = std::make_shared<korvane::StorageDevWatcherImp>(korvane::utils::usbMountBase());
    updatePackageNotifier = std::make_shared<UpdatePackageFsNotifier>(storageDevWatcher);
    updateManager = std::make_shared<UpdateManager>(updatePackageNotifier);

    coreModule.createDefaultClients();

    userManagementController = std::make_unique<UserMangementController>(
        nullptr, coreModule.auditTrail(), coreModule.userManagement(), coreModule.applicationSettings());
    sessionManagerController =
        std::make_unique<TessaroSessionManager>(nullptr, userManagementController.get(), coreModule.auditTrail());

    // Every event of the interface restarts the inactivity countdowns.
    app.installEventFilter(sessionManagerController.get());

    textEdit = std::make_unique<TextEditController>(nullptr, TextEditController::KeyboardLayout::Qwerty);
    selection = std::make_unique<SelectionController>();

    keyEmitter = std::make_unique<KeyEmitterController>();
    // No drives or shares until the USB-drive and storage-path controllers exist.
    locationSelector = std::make_unique<StorageLocationSelectorController>(nullptr, nullptr, nullptr);

    approval = std::make_unique<korvane::frontend::ApproveCriticalOperationController>(nullptr,
                                                                                      coreModule.userManagement());

    systemEventController = std::make_unique<SystemEventController>();
    systemEventThread = std::make_unique<SystemEventThread>(app, nullptr, std::move(signalReady));
    systemEventListener = std::make_unique<SystemEventListener>(nullptr, coreModule.systemNotification());
    systemEventThread->attach(systemEventListener.get());
    SystemEventThread::connectEvents(systemEventListener.get(), systemEventController.get());
    wiring::connectStopStep(app, *systemEventThread);

    qmlEngine = std::make_unique<QQmlApplicationEngine>();
    registration::registerStyleAndKitTypes();
    mainUrl = registration::mainViewUrl();

    coreModule.registerModule("Korvane.Core", 1, 0);
    coreModule.setUserManagement(userManagementController.get())
        .setSystemEvent(systemEventController.get())
        .setSessionManager(sessionManagerController.get())
        .setTextEdit(textEdit.get())
        .setSelection(selection.get())
        .setKeyEmitter(keyEmitter.get())
        .setLocationPicker(locationSelector.get())
        .setApproveCriticalOperation(approval.get());
    coreModule.initializeControllers();
}

CoreGraph::~CoreGraph() { deleteEngine(); }

void CoreGraph::deleteEngine() { qmlEngine.reset(); }

void CoreGraph::setMainWindow() {
    const QList<QObject*> roots = qmlEngine->rootObjects();
    if (!roots.isEmpty()) {
        systemEventController->setMainWindow(qobject_cast<QQuickWindow*>(roots.first()));
    }
}
