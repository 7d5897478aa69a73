/*
 * Runs the gateway service from configuration to shutdown: it loads the configuration, checks the
 * JWT key files, builds the server with the token service and the backend client, and then blocks
 * until termination is requested. An unusable key file ends it with EXIT_CONFIG before any of
 * those objects is built.
 */
#include "gateway/app/PortaldApp.h"

#include "gateway/app/PortaldStartup.h"
#include "gateway/GatewayRestServer.h"
#include "gateway/SensorProxyController.h"
#include "logging/Logger.h"

#include <Poco/Path.h>

namespace korvane::gateway {

namespace {

// The named key file must be usable; the exit code of a missing one is 78.
bool keyPresent(const std::string& path, const char* which) {
    if (keyFileUsable(path)) return true;
    // Logs the file name without its directory.
    logging::logCritical() << "JWT " << which << " key file not found or not readable: " << Poco::Path(path).getFileName();
    return false;
}

}  // namespace

std::int32_t PortaldApp::serviceMain() {
    logging::logInformation() << "Orvel Trellium Tessaro API Gateway starting...";
    GatewayConfig config = loadGatewayConfig(getConfigFile(), getDefaultConfigFile(), createProductDefaultConfig);
    logging::logInformation() << "REST listen: " << config.rest_listen_address;
    logging::logInformation() << "Configured upstreams: " << config.upstreams.size();
    // Both paths are resolved in place before toOptions builds the options that the key check and
    // JwtService read.
    config.jwt.privkey_pem = resolveCredentialPath(config.jwt.privkey_pem);
    config.jwt.pubkey_pem = resolveCredentialPath(config.jwt.pubkey_pem);
    const jwt::JwtOptions options = config.jwt.toOptions();
    // The public key is checked only when the private one is usable, so one run reports at most
    // one bad key.
    if (!keyPresent(options.privateKeyPath, "private") || !keyPresent(options.publicKeyPath, "public"))
        return EXIT_CONFIG;

    auto jwtService = std::make_shared<jwt::JwtService>(options);
    auto userManagement = std::make_shared<UserManagementClientAdapter>();
    auto server = std::make_unique<GatewayRestServer>(config, jwtService, userManagement);
    server->registerController("SensorProxy", makeProxyController<SensorProxyController, ControllerContext>,
                               makeLoopProxyController<SensorProxyController, ControllerContext>);
    server->registerController("WirelessSensorProxy", makeProxyController<WirelessSensorProxyController, ControllerContext>,
                               makeLoopProxyController<WirelessSensorProxyController, ControllerContext>);
    server->start();
    // Readiness is signalled only once start has returned.
    signalReady();
    waitForTerminationRequest();
    logging::logInformation() << "Shutting down korvane-api-gateway";
    // The server goes first, as it was handed both services below; the later resets drop this
    // function's own references.
    server->stop();
    server.reset();
    userManagement.reset();
    jwtService.reset();
    return EXIT_OK;
}

}  // namespace korvane::gateway
