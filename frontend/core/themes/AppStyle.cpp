/*
 * Registers the application's QML style singleton behind a process-wide once flag, so that
 * repeated or concurrent calls register it a single time.
 */
#include "frontend/core/themes/AppStyle.h"

#include <QUrl>
#include <QtQml>

#include <mutex>

namespace korvane::frontend::core {

void registerAppStyle() {
    static std::once_flag once;
    std::call_once(once, [] {
        qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/core/themes/StandardStyle.qml")), "korvane.standard.style",
                                 1, 0, "AppStyle");
    });
}

}  // namespace korvane::frontend::core
