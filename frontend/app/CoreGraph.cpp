#include "frontend/app/CoreGraph.h"

#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;

CoreGraph::CoreGraph(QGuiApplication& application, std::function<void()> signalReady) : app(application) {
    coreModule.createDefaultClients();

    textEdit = std::make_unique<TextEditController>(nullptr, TextEditController::KeyboardLayout::Qwerty);
    selection = std::make_unique<SelectionController>();

    keyEmitter = std::make_unique<KeyEmitterController>();

    // The listener joins with the system service's notification client; the thread runs empty.
    systemEventThread = std::make_unique<SystemEventThread>(app, nullptr, std::move(signalReady));
    wiring::connectStopStep(app, *systemEventThread);

    qmlEngine = std::make_unique<QQmlApplicationEngine>();
    registration::registerStyleAndKitTypes();
    mainUrl = registration::mainViewUrl();

    coreModule.registerModule("Korvane.Core", 1, 0);
    coreModule.setTextEdit(textEdit.get()).setSelection(selection.get()).setKeyEmitter(keyEmitter.get());
    coreModule.initializeControllers();
}

CoreGraph::~CoreGraph() { deleteEngine(); }

void CoreGraph::deleteEngine() { qmlEngine.reset(); }
