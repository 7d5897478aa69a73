#include "LedgerdApp.h"

#include <QCoreApplication>

#include "app/LedgerdDatabase.h"
#include "app/LedgerdSensorMiddleware.h"
#include "app/LedgerdServices.h"
#include "clients/MasterServiceClient.h"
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
    int qtArgc = getArgc();
    QCoreApplication application(qtArgc, getArgv());

    const std::string configFile = getConfigFile().empty() ? getDefaultConfigFile() : getConfigFile();
    if (!datatransfer::applyTransferIntegrityKey(configFile)) return 1;

    auto database = std::make_shared<LedgerdDatabase>();
    auto host = std::make_shared<grpcserver::GrpcHost>(grpcSettings());
    auto services = std::make_shared<LedgerdServices>(database, host);
    auto sensors = std::make_shared<LedgerdSensorMiddleware>(host, database, services);
    serviceinit::ServiceParts parts;
    parts.add(database).add(services).add(sensors).add(host);
    if (!parts.start()) {
        clients::notifyMasterService(proto::korvane::ds::servicenotification::kCritical, "korvane-ledgerd",
                                     "Backend start-up failed");
        return 1;
    }

    signalReady();
    sensors->startPolling();
    services->syncNetworkSettings();
    services->scheduleSystemExport();
    waitForTerminationRequest();
    logging::logInformation() << "Shutting down korvane-ledgerd...";
    sensors->stopPolling();
    parts.stop();
    return EXIT_OK;
}

}  // namespace korvane::ledgerd
