#include "WaitScreen.h"

#include <QQmlApplicationEngine>

QString WaitScreenText(int argc, char** argv) {
    if (argc < 2) return {};
    return QString::fromUtf8(argv[1]).replace('_', ' ');
}

bool ShowWaitScreen(QQmlApplicationEngine& engine, const QString& text) {
    Q_INIT_RESOURCE(waitscreen);
    engine.load(QUrl("qrc:/main.qml"));
    if (engine.rootObjects().isEmpty()) return false;
    QObject* screen = engine.rootObjects().first();
    screen->setProperty("busyIndicatorVisible", true);
    screen->setProperty("busyIndicatorText", text);
    return true;
}
