/*
 * Runs the backend as a chain of parts that share the database, from set-up through serving to
 * shutdown. Constructors only hand the parts to each other here; the start happens in one go, and
 * work such as polling begins after it has succeeded.
 */
#include "LedgerdApp.h"

#include <QCoreApplication>

#include "app/LedgerdDatabase.h"
#include "app/LedgerdLayers.h"
#include "app/LedgerdSensorMiddleware.h"
#include "app/LedgerdServices.h"
#include "datatransfer/TransferIntegritySetting.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "serviceinit/ServicePart.h"

namespace korvane::ledgerd {

namespace {
grpcserver::GrpcHostSettings grpcSettings() {
    grpcserver::GrpcHostSettings settings;
    settings.title = "Orvel Trellium Tessaro Backend gRPC service";
    settings.port = 50051;
    settings.portVariable = "KORVANE_LEDGERD_GRPC_PORT";
    return settings;
}
}  // namespace

std::int32_t LedgerdApp::serviceMain() {
    // QCoreApplication keeps a reference to the argument count, so it needs a variable that lives
    // as long as the application object.
    int qtArgc = getArgc();
    QCoreApplication application(qtArgc, getArgv());

    const std::string configFile = getConfigFile().empty() ? getDefaultConfigFile() : getConfigFile();
    if (!datatransfer::applyTransferIntegrityKey(configFile)) return 1;

    auto database = std::make_shared<LedgerdDatabase>();
    auto layers = std::make_shared<LedgerdLayers>(database);
    auto sensors = std::make_shared<LedgerdSensorMiddleware>(database, layers);
    auto host = std::make_shared<grpcserver::GrpcHost>(grpcSettings());
    auto services = std::make_shared<LedgerdServices>(database, layers, sensors, host);
    // Each refusal has logged and notified its reason; the parts built so far are released.
    serviceinit::ServiceParts parts;
    // The host is built before the services, which take it, but added after them, so it comes up
    // last and goes down first.
    parts.add(database).add(layers).add(sensors).add(services).add(host);
    // The database part supplies the code whichever part refused: 69 after a restore blocked by
    // open sessions, otherwise 1.
    if (!parts.start()) return database->refusalExitCode();

    signalReady();
    sensors->startPolling();
    services->syncNetworkSettings();
    services->reportStoredSettings();
    services->scheduleSystemExport();
    waitForTerminationRequest();
    logging::logInformation() << "Shutting down korvane-ledgerd...";
    // Polling ends while the database and layers the sensors were built on are still up.
    sensors->stopPolling();
    parts.stop();
    return EXIT_OK;
}

}  // namespace korvane::ledgerd
