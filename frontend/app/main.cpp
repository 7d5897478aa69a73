/*
 * Sets the application's options in one chain before run, whose result becomes the process's exit
 * status.
 */
#include "frontend/app/PaneluiApp.h"

int main(int argc, char** argv) {
    PaneluiApp app;
    app.setServiceName("panelui")
        .setProductName("tessaro")
        .setDebugLogLevel(8)
        .setConsoleLogging(true)
        .setSingleInstance(true)
        .setReadyMarker(true);
    return app.run(argc, argv);
}
