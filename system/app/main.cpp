/*
 * Sets the service's name, logging and start options, then hands control and the exit code to run.
 */
#include "SysgovdApp.h"

int main(int argc, char** argv) {
    korvane::sysgovd::SysgovdApp app;
    app.setServiceName("sysgovd")
        .setProductName("tessaro")
        .setDebugLogLevel(8)
        .setConsoleLogging(true)
        .setSingleInstance(true)
        .setReadyMarker(true);
    return app.run(argc, argv);
}
