#pragma once

// The module kinds the editor tests run with, and the English texts.
#include "frontend/methodeditor/GeneralMethodModuleController.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/ResultExportMethodModuleController.h"

#include <QCoreApplication>
#include <QTranslator>

namespace methodeditor_test {

namespace me = korvane::tessaro::frontend::methodeditor;

// The system's module kinds, with no channel registry.
inline void registerTestModules() { me::registerMethodModules(nullptr); }

inline void installEnglish() {
    static QTranslator english;
    if (english.isEmpty() && english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)))
        QCoreApplication::installTranslator(&english);
}

}  // namespace methodeditor_test
