#pragma once

#include "serviceinit/ServicePart.h"

#include <memory>

namespace korvane::grpcserver {
class GrpcHost;
}
namespace korvane::network {
class NetworkManager;
}
namespace korvane::utils::scheduler {
class ScheduledTaskHandler;
}
namespace korvane::datatransfer {
class DataTransferManager;
}

namespace korvane::ledgerd {

class LedgerdDatabase;
class LedgerdLayers;
class LedgerdSensorMiddleware;

// The backend's clients, managers and gRPC services over its layers: the backend's own
// services added to the host in the order of registration, then the middleware's.
class LedgerdServices final : public serviceinit::ServicePart {
public:
    LedgerdServices(std::shared_ptr<LedgerdDatabase> database, std::shared_ptr<LedgerdLayers> layers,
                    std::shared_ptr<LedgerdSensorMiddleware> sensors, std::shared_ptr<grpcserver::GrpcHost> host);

    const char* name() const override { return "services"; }
    bool initialize() override;
    void uninitialize() override;

    // Once the server answers: brings the system's network settings in line with the stored
    // ones. A failure is logged; the start goes on.
    void syncNetworkSettings();
    // Once the server answers: logs what the stored settings hold that no write leaves behind,
    // each finding with its way out, and tells the master service's screen of them.
    void reportStoredSettings();
    // Once the server answers: plans the daily system export.
    void scheduleSystemExport();

private:
    std::shared_ptr<LedgerdDatabase> database;
    std::shared_ptr<LedgerdLayers> layers;
    std::shared_ptr<LedgerdSensorMiddleware> sensors;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::shared_ptr<network::NetworkManager> networkManager;
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler;
    std::shared_ptr<datatransfer::DataTransferManager> dataTransfer;
};

}  // namespace korvane::ledgerd
