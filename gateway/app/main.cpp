#include "gateway/app/PortaldApp.h"
#include "gateway/app/PortaldStartup.h"

int main(int argc, char** argv) {
    korvane::gateway::PortaldApp app;
    // Each request's own lines are debug lines, left out here: a busy client would otherwise
    // fill the instrument's storage with them.
    app.setServiceName("portald")
        .setProductName("tessaro")
        .setDebugLogLevel(6)
        .setLogLevel(6)
        .setConsoleLogging(true)
        .setPurgeAge("90 days")
        .setSingleInstance(true)
        .setReadyMarker(true)
        .setDefaultConfigFile(korvane::gateway::DEFAULT_CONFIG_PATH);
    return app.run(argc, argv);
}
