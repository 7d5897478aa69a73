#include "app/LedgerdSensorMiddleware.h"

#include "app/LedgerdDatabase.h"
#include "app/LedgerdServices.h"
#include "dbcore/DbCoreManager.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "sensors/SensorBackendModule.h"
#include "utils/AppPaths.h"

#include <Poco/ThreadPool.h>

namespace korvane::ledgerd {
namespace {
constexpr int kPollingThreads = 256;

// No expected sensor schema version until its layer exists.
sensor::SensorBackendConfig middlewareConfig() {
    sensor::SensorBackendConfig config;
    config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
    config.enableMeasurementResults = true;
    return config;
}
}  // namespace

LedgerdSensorMiddleware::LedgerdSensorMiddleware(std::shared_ptr<grpcserver::GrpcHost> h,
                                                 std::shared_ptr<LedgerdDatabase> d, std::shared_ptr<LedgerdServices> s)
    : host(std::move(h)), database(std::move(d)), services(std::move(s)) {}

LedgerdSensorMiddleware::~LedgerdSensorMiddleware() = default;

bool LedgerdSensorMiddleware::initialize() {
    try {
        sensor::SensorBackendConfig config = middlewareConfig();
        config.connectionFactory = [this](const std::string& name) {
            return database->coreManager()->createConnection(name);
        };
        config.actingUser = services->actingUserCheck();
        config.expectedSensorSchemaVersion = 1;
        module = std::make_unique<sensor::SensorBackendModule>(std::move(config),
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
