#pragma once

#include "serviceinit/ServicePart.h"

#include <memory>

namespace korvane::grpcserver {
class GrpcHost;
}
namespace korvane::dblayer {
class ApplicationSettingsManagement;
class DbMethodSettingManagement;
class DbMeasurementLogManagement;
class DbUserManagement;
class DbAuditTrail;
}
namespace korvane::usermanagement {
class UsermanagementManager;
class ActingUserCheck;
}
namespace korvane::clients {
class ISystemServiceClient;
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

// The backend's database layers and the gRPC services over them: each layer on a connection
// of its own, each service added to the host in the order of registration.
class LedgerdServices final : public serviceinit::ServicePart {
public:
    LedgerdServices(std::shared_ptr<LedgerdDatabase> database, std::shared_ptr<grpcserver::GrpcHost> host);

    const char* name() const override { return "database layers and services"; }
    bool initialize() override;
    void uninitialize() override;

    // Once the server answers: brings the system's network settings in line with the stored
    // ones. A failure is logged; the start goes on.
    void syncNetworkSettings();
    // Once the server answers: plans the daily system export.
    void scheduleSystemExport();

    // The acting-user check of guarded writes, shared with the sensor middleware.
    std::shared_ptr<usermanagement::ActingUserCheck> actingUserCheck() const { return actingUser; }

private:
    std::shared_ptr<LedgerdDatabase> database;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::shared_ptr<dblayer::ApplicationSettingsManagement> applicationSettings;
    std::shared_ptr<dblayer::DbMethodSettingManagement> methodSettings;
    std::shared_ptr<dblayer::DbMeasurementLogManagement> measurementLog;
    std::shared_ptr<dblayer::DbUserManagement> userManagementLayer;
    std::shared_ptr<dblayer::DbAuditTrail> auditTrail;
    std::shared_ptr<usermanagement::UsermanagementManager> userManagement;
    std::shared_ptr<clients::ISystemServiceClient> systemService;
    std::shared_ptr<network::NetworkManager> networkManager;
    std::shared_ptr<usermanagement::ActingUserCheck> actingUser;
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler;
    std::shared_ptr<datatransfer::DataTransferManager> dataTransfer;
};

}  // namespace korvane::ledgerd
