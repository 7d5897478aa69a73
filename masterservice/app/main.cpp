/*
 * Names the service, allows a single instance and returns the result of its run.
 */
#include "app/KeystonedApp.h"

int main(int argc, char** argv) {
    KeystonedApp app;
    app.setServiceName("keystoned")
        .setProductName("tessaro")
        .setDebugLogLevel(8)
        .setConsoleLogging(true)
        .setSingleInstance(true)
        .setReadyMarker(true);
    return app.run(argc, argv);
}
