#pragma once

// What a Qt Quick Test runner of the interface sets up as the start-up does: the style and kit
// types, Korvane.Core with the keyboard controllers and the English catalogue before the engine;
// every root-context name (null where not built) and "_artifactsDir" once it exists.
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/tests/qml/KitQmlEngine.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QTranslator>

class StartupQmlEngine {
public:
    void registerTypes() {
        namespace registration = korvane::frontend::app::registration;
        registration::registerStyleAndKitTypes();
        module.registerModule("Korvane.Core", 1, 0);
        module.setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
        module.initializeControllers();
        if (english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE))) {
            QCoreApplication::installTranslator(&english);
        }
    }

    void publish(QQmlContext& context) {
        namespace registration = korvane::frontend::app::registration;
        registration::publishSensorContextProperties(context);
        registration::publishRootContextProperties(context, {});
        publishArtifactsDir(context);
    }

private:
    CoreControllerModule module;
    TextEditController textEdit{nullptr, TextEditController::KeyboardLayout::Qwerty};
    SelectionController selection;
    KeyEmitterController keyEmitter;
    QTranslator english;
};
