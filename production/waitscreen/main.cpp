// korvane-waitscreen: covers the display with a busy screen for at most a minute.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

#include "WaitScreen.h"

int main(int argc, char** argv) {
    if (WaitScreenHelpAsked(argc, argv)) {
        std::fputs(WAIT_SCREEN_USAGE, stdout);
        return 0;
    }
    const QString text = WaitScreenText(argc, argv);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    if (!ShowWaitScreen(engine, text)) {
        std::fputs("korvane-waitscreen: the busy screen could not be loaded\n", stderr);
        return 1;
    }
    return QGuiApplication::exec();
}
