// The baseline: a bare Qt Quick program whose 1024 x 600 window holds one Rectangle. It prints
// "created" once the window exists and then runs until it is terminated.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &application,
        [](QObject* created, const QUrl&) {
            std::puts(created ? "created" : "failed");
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
    engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                    "Window { width: 1024; height: 600; visible: true; Rectangle { anchors.fill: parent; color: \"#0085AD\" } }");
    return QGuiApplication::exec();
}
