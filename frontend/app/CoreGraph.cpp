#include "frontend/app/CoreGraph.h"

#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/services/SystemEventController.h"
#include "frontend/core/services/SystemEventListener.h"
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

    textEdit = std::make_unique<TextEditController>(nullptr, TextEditController::KeyboardLayout::Qwerty);
    selection = std::make_unique<SelectionController>();

    keyEmitter = std::make_unique<KeyEmitterController>();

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
    coreModule.setSystemEvent(systemEventController.get())
        .setTextEdit(textEdit.get())
        .setSelection(selection.get())
        .setKeyEmitter(keyEmitter.get());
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
