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
        // A bound on the files kept, whatever their age: what a client provokes is summarised,
        // but the storage must not fill with the gateway's logs whatever happens.
        .setPurgeCount("8")
        .setSingleInstance(true)
        .setReadyMarker(true)
        .setDefaultConfigFile(korvane::gateway::DEFAULT_CONFIG_PATH);
    return app.run(argc, argv);
}
