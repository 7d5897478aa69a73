/*
 * Reads the command line of the busy screen and loads that screen into a QML engine. Ask for help
 * first: WaitScreenText would treat "-h" as text to show.
 */
#include "WaitScreen.h"

#include <QQmlApplicationEngine>

#include <cstring>

const char* const WAIT_SCREEN_USAGE =
    "Usage: korvane-waitscreen [TEXT]\n"
    "Covers the display with a busy screen that shows TEXT (underscores as blanks) and the warning\n"
    "not to restart or power off the device, and ends itself with 0 after a minute.\n"
    "  -h, --help  this text (no screen)\n";

bool WaitScreenHelpAsked(int argc, char** argv) {
    return argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0);
}

QString WaitScreenText(int argc, char** argv) {
    if (argc < 2) return {};
    // "Please_wait" becomes "Please wait"; arguments after the first are ignored.
    return QString::fromUtf8(argv[1]).replace('_', ' ');
}

bool ShowWaitScreen(QQmlApplicationEngine& engine, const QString& text) {
    // Registers the compiled-in resources, and must come before the load that reads from them.
    Q_INIT_RESOURCE(waitscreen);
    engine.load(QUrl("qrc:/main.qml"));
    // load() returns nothing, so a missing root object is the sign of failure.
    if (engine.rootObjects().isEmpty()) return false;
    QObject* screen = engine.rootObjects().first();
    screen->setProperty("busyIndicatorVisible", true);
    screen->setProperty("busyIndicatorText", text);
    return true;
}
