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

// The sensor middleware as a part of the backend: built after the database, its services
// added to the host before it starts; polling runs from readiness to the termination request.
class LedgerdSensorMiddleware final : public serviceinit::ServicePart {
public:
    LedgerdSensorMiddleware(std::shared_ptr<LedgerdDatabase> database, std::shared_ptr<grpcserver::GrpcHost> host);
    ~LedgerdSensorMiddleware() override;

    const char* name() const override { return "sensor middleware"; }
    bool initialize() override;
    void uninitialize() override;

    // After readiness: the thread pool grows for the polling tasks, then polling starts.
    void startPolling();
    // On the termination request, before the server stops.
    void stopPolling();

private:
    std::shared_ptr<LedgerdDatabase> database;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<sensor::SensorBackendModule> module;
};

}  // namespace korvane::ledgerd
