#pragma once

#include "serviceinit/ServicePart.h"

#include <memory>

namespace korvane::grpcserver {
class GrpcHost;
}
namespace korvane::sensor {
class SensorBackendModule;
}

namespace korvane::ledgerd {

class LedgerdDatabase;
class LedgerdLayers;

// The sensor middleware as a part of the backend: built after the database layers and before
// the services; polling runs from readiness to the termination request.
class LedgerdSensorMiddleware final : public serviceinit::ServicePart {
public:
    LedgerdSensorMiddleware(std::shared_ptr<LedgerdDatabase> database, std::shared_ptr<LedgerdLayers> layers);
    ~LedgerdSensorMiddleware() override;

    const char* name() const override { return "sensor middleware"; }
    // A middleware that cannot start refuses the start with its reason as the notification.
    bool initialize() override;
    void uninitialize() override;

    // Set while the part runs.
    sensor::SensorBackendModule& module() const { return *middleware; }
    // Adds the middleware's services to the host, after the backend's own.
    void registerServices(grpcserver::GrpcHost& host);
    // After readiness: the thread pool grows for the polling tasks, then polling starts.
    void startPolling();
    // On the termination request, before the server stops.
    void stopPolling();

private:
    std::shared_ptr<LedgerdDatabase> database;
    std::shared_ptr<LedgerdLayers> layers;
    std::unique_ptr<sensor::SensorBackendModule> middleware;
};

}  // namespace korvane::ledgerd
