#include "app/LedgerdSensorMiddleware.h"

#include "app/LedgerdDatabase.h"
#include "dbcore/DbCoreManager.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "sensors/SensorBackendModule.h"
#include "utils/AppPaths.h"

#include <Poco/ThreadPool.h>

namespace korvane::ledgerd {
namespace {
constexpr int kPollingThreads = 256;

// No measurement results until their layers exist.
sensor::SensorBackendConfig middlewareConfig(const std::shared_ptr<dbcore::DbCoreManager>& dbManager) {
    sensor::SensorBackendConfig config;
    config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
    config.connectionFactory = [dbManager](const std::string& name) { return dbManager->createConnection(name); };
    config.expectedSensorSchemaVersion = 1;
    return config;
}
}  // namespace

LedgerdSensorMiddleware::LedgerdSensorMiddleware(std::shared_ptr<LedgerdDatabase> db, std::shared_ptr<grpcserver::GrpcHost> h)
    : database(std::move(db)), host(std::move(h)) {}

LedgerdSensorMiddleware::~LedgerdSensorMiddleware() = default;

bool LedgerdSensorMiddleware::initialize() {
    try {
        module = std::make_unique<sensor::SensorBackendModule>(middlewareConfig(database->coreManager()),
                                                               AppPaths::getAppConfigDirectory().toStdString());
    } catch (const sensor::SensorBackendStartupError& e) {
        logging::logError() << "Sensor middleware startup failed: " << e.what();
        return false;
    }
    logging::logInformation() << "Sensor middleware initialized";
    module->registerServices(*host);
    return true;
}

void LedgerdSensorMiddleware::uninitialize() { module.reset(); }

void LedgerdSensorMiddleware::startPolling() {
    Poco::ThreadPool::defaultPool().addCapacity(kPollingThreads);
    module->startPolling();
}

void LedgerdSensorMiddleware::stopPolling() {
    if (module) module->stopPolling();
}

}  // namespace korvane::ledgerd
