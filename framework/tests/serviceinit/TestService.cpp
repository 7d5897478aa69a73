/*
 * The child program that the lifecycle tests launch: environment variables choose its name, its
 * log directories and which body it runs. The body throws, prints the config option, or logs two
 * lines, signals ready and serves until it is told to stop.
 */
#include "logging/Logger.h"
#include "serviceinit/ServiceInitializer.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

using namespace korvane;

namespace {
std::string env(const char* name, const char* fallback) {
    // getenv returns null for an unset variable, and a string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

class TestService : public serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override {
        const std::string body = env("KORVANE_TEST_SERVICE_BODY", "serve");
        if (body == "throw") throw std::runtime_error("body failed on purpose");
        // An int is not derived from std::exception, so it reaches only a handler that catches
        // everything.
        if (body == "throw-other") throw 42;
        if (body == "throw-poco") throw Poco::IOException("Address already in use", "127.0.0.1:55000");
        if (body == "config") {
            std::cout << "config=" << configFile << std::endl;
            return 0;
        }
        // Both lines are logged ahead of signalReady, so a test that has seen the ready lock knows
        // that they were issued.
        logging::logWarning() << "TestService: warning line";
        logging::logTrace() << "TestService: trace line";
        signalReady();
        waitForTerminationRequest();
        logging::logInformation() << "TestService: stopping";
        return 0;
    }
};
}  // namespace

int main(int argc, char** argv) {
    TestService app;
    app.setServiceName(env("KORVANE_TEST_SERVICE_NAME", "testservice"))
        .setLogDirectory(env("KORVANE_TEST_LOG_DIR", "~/"))
        .setDebugLogDirectory(env("KORVANE_TEST_DEBUG_LOG_DIR", "/tmp/korvane/log"))
        .setConsoleLogging(false);
    return app.run(argc, argv);
}
