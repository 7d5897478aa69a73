/*
 * Configures the application as the service "ledgerd" and returns the result of run() as the exit
 * code.
 */
#include "LedgerdApp.h"

int main(int argc, char** argv) {
    korvane::ledgerd::LedgerdApp app;
    app.setServiceName("ledgerd")
        .setProductName("tessaro")
        .setDebugLogLevel(8)
        .setConsoleLogging(true)
        .setSingleInstance(true)
        .setReadyMarker(true);
    return app.run(argc, argv);
}
