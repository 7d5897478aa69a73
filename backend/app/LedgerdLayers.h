#pragma once

#include "serviceinit/ServicePart.h"

#include <memory>

namespace korvane::dblayer {
class ApplicationSettingsManagement;
class DbAuditTrail;
class DbMeasurementLogManagement;
class DbMethodSettingManagement;
class DbUserManagement;
}  // namespace korvane::dblayer
namespace korvane::tessaro::datetime {
class DateTimeDatabaseImpl;
}
namespace korvane::tessaro::network {
class NetworkDatabaseImpl;
}
namespace korvane::usermanagement {
class ActingUserCheck;
class StoredUserManagementSetting;
}  // namespace korvane::usermanagement

namespace korvane::ledgerd {

class LedgerdDatabase;

// The backend's own database layers, each on a connection of its own, built once the database
// is migrated. A connection that cannot be made refuses the start as a failed initialisation.
class LedgerdLayers final : public serviceinit::ServicePart {
public:
    explicit LedgerdLayers(std::shared_ptr<LedgerdDatabase> database);

    const char* name() const override { return "database layers"; }
    bool initialize() override;
    void uninitialize() override;

    std::shared_ptr<dblayer::DbUserManagement> users;
    std::shared_ptr<dblayer::DbAuditTrail> auditTrail;
    std::shared_ptr<dblayer::ApplicationSettingsManagement> applicationSettings;
    std::shared_ptr<tessaro::datetime::DateTimeDatabaseImpl> dateTimeDatabase;
    std::shared_ptr<tessaro::network::NetworkDatabaseImpl> networkDatabase;
    std::shared_ptr<dblayer::DbMethodSettingManagement> methodSettings;
    std::shared_ptr<dblayer::DbMeasurementLogManagement> measurementLog;
    // The stored user-management switch and the acting-user check of guarded writes, shared
    // by the services and the sensor middleware.
    std::shared_ptr<usermanagement::StoredUserManagementSetting> userManagementSetting;
    std::shared_ptr<usermanagement::ActingUserCheck> actingUser;

private:
    bool refuse();
    template <class Layer>
    bool make(std::shared_ptr<Layer>& layer, const char* connectionName);

    std::shared_ptr<LedgerdDatabase> database;
};

}  // namespace korvane::ledgerd
