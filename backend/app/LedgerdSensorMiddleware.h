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
class LedgerdServices;

// The sensor middleware as a part of the backend: built after the database, its services
// added to the host before it starts; polling runs from readiness to the termination request.
class LedgerdSensorMiddleware final : public serviceinit::ServicePart {
public:
    // database and services: started before this part (connections, the acting-user check).
    LedgerdSensorMiddleware(std::shared_ptr<grpcserver::GrpcHost> host, std::shared_ptr<LedgerdDatabase> database,
                            std::shared_ptr<LedgerdServices> services);
    ~LedgerdSensorMiddleware() override;

    const char* name() const override { return "sensor middleware"; }
    bool initialize() override;
    void uninitialize() override;

    // After readiness: the thread pool grows for the polling tasks, then polling starts.
    void startPolling();
    // On the termination request, before the server stops.
    void stopPolling();

private:
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::shared_ptr<LedgerdDatabase> database;
    std::shared_ptr<LedgerdServices> services;
    std::unique_ptr<sensor::SensorBackendModule> module;
};

}  // namespace korvane::ledgerd
