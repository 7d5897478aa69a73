#include "gateway/app/PortaldApp.h"
#include "gateway/app/PortaldStartup.h"

int main(int argc, char** argv) {
    korvane::gateway::PortaldApp app;
    app.setServiceName("portald")
        .setProductName("tessaro")
        .setDebugLogLevel(8)
        .setLogLevel(6)
        .setConsoleLogging(true)
        .setPurgeAge("90 days")
        .setSingleInstance(true)
        .setReadyMarker(true)
        .setDefaultConfigFile(korvane::gateway::DEFAULT_CONFIG_PATH);
    return app.run(argc, argv);
}
