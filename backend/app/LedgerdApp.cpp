#include "LedgerdApp.h"

#include "logging/Logger.h"

namespace korvane::ledgerd {

std::int32_t LedgerdApp::serviceMain() {
    signalReady();
    waitForTerminationRequest();
    logging::logInformation() << serviceName << " shutting down";
    return EXIT_OK;
}

}  // namespace korvane::ledgerd
