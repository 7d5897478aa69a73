#pragma once

// What a Qt Quick Test runner of the kit's views sets up as the start-up does: the Korvane.Core
// module with the keyboard controllers in the registry, the style and the English catalogue
// before the engine.
#include "ArtifactsDir.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/themes/AppStyle.h"

#include <QCoreApplication>
#include <QTranslator>

class KitQmlEngine {
public:
    void registerTypes() {
        module.registerModule("Korvane.Core", 1, 0)->setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
        module.initializeControllers();
        korvane::frontend::core::registerAppStyle();
        // The start-up's language flag chooses the English catalogue on a new device.
        if (english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE))) QCoreApplication::installTranslator(&english);
    }

private:
    CoreControllerModule module;
    TextEditController textEdit{nullptr, TextEditController::KeyboardLayout::Qwerty};
    KeyEmitterController keyEmitter;
    SelectionController selection;
    QTranslator english;
};
