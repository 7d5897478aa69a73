/*
 * Owns the sensor middleware module and ties its life to the start and stop of the backend.
 * initialize() builds it from the database's core manager and the layers' acting-user check and
 * settings, so both parts must be initialized before. registerServices() and startPolling() use
 * the module unchecked and need a successful initialize(); stopPolling() also works without one.
 */
#include "app/LedgerdSensorMiddleware.h"

#include "app/LedgerdDatabase.h"
#include "app/LedgerdLayers.h"
#include "app/LedgerdSensorConfig.h"
#include "app/StartupRefusal.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "logging/Logger.h"
#include "sensors/SensorBackendModule.h"
#include "utils/AppPaths.h"

#include <Poco/ThreadPool.h>

namespace korvane::ledgerd {
namespace {
constexpr int kPollingThreads = 256;
}  // namespace

LedgerdSensorMiddleware::LedgerdSensorMiddleware(std::shared_ptr<LedgerdDatabase> d, std::shared_ptr<LedgerdLayers> l)
    : database(std::move(d)), layers(std::move(l)) {}

// Defined here because the unique_ptr needs the complete module type to delete it, and the header
// only declares that type.
LedgerdSensorMiddleware::~LedgerdSensorMiddleware() = default;

bool LedgerdSensorMiddleware::initialize() {
    // Only this startup error becomes a refusal with a notification; any other exception leaves
    // initialize().
    try {
        middleware = std::make_unique<sensor::SensorBackendModule>(
            makeSensorBackendConfig(database->coreManager(), layers->actingUser, layers->applicationSettings),
            AppPaths::getAppConfigDirectory().toStdString());
    } catch (const sensor::SensorBackendStartupError& e) {
        logging::logError() << "Sensor middleware startup failed: " << e.what();
        refuseSensorMiddleware(e.what());
        return false;
    }
    logging::logInformation() << "Sensor middleware initialized";
    return true;
}

void LedgerdSensorMiddleware::uninitialize() { middleware.reset(); }

void LedgerdSensorMiddleware::registerServices(grpcserver::GrpcHost& host) { middleware->registerServices(host); }

void LedgerdSensorMiddleware::startPolling() {
    // The default pool is shared by the whole process and each call raises its limit by another
    // 256, so polling should be started once. The threads must be available before the polling
    // tasks ask for them.
    Poco::ThreadPool::defaultPool().addCapacity(kPollingThreads);
    middleware->startPolling();
    logging::logInformation() << "VEX sensor polling thread started";
}

void LedgerdSensorMiddleware::stopPolling() {
    if (middleware) middleware->stopPolling();
}

}  // namespace korvane::ledgerd
