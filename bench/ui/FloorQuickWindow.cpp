// The floor of the touch interface's start: a program with the first screen's QML imports,
// fonts and pictures and none of its services or controllers. Its 1024 x 600 window shows the
// home screen's tiles and status bar as plain items; it runs until it is terminated.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/floor/FloorWindow.qml")));
    return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
}
