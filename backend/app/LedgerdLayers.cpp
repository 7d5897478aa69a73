/*
 * Builds the database layers in the order of their dependencies and releases them in exact
 * reverse. initialize() gets a named connection for each SQL layer through make(), then hands the
 * shared application settings layer to the date-time, network and user-management objects, which
 * get no connection of their own here. The first connection that comes back empty leads to
 * refuse(), which drops what was built so far and leaves the refusal to the database part.
 */
#include "app/LedgerdLayers.h"

#include "app/LedgerdDatabase.h"
#include "audittrail/AuditEventRegistrations.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/DbMethodSettingManagement.h"
#include "dblayer/DbUserManagement.h"
#include "logging/Logger.h"
#include "measurementlog/DbMeasurementLogManagement.h"
#include "network/NetworkDatabaseImpl.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/StoredUserManagementSetting.h"

#include <QSqlDatabase>

namespace korvane::ledgerd {

LedgerdLayers::LedgerdLayers(std::shared_ptr<LedgerdDatabase> d) : database(std::move(d)) {}

// Leaves the layer pointer untouched when there is no connection, so a failed make() never
// publishes a half-built layer.
template <class Layer>
bool LedgerdLayers::make(std::shared_ptr<Layer>& layer, const char* connectionName) {
    auto connection = database->connection(connectionName);
    if (!connection) return false;
    layer = std::make_shared<Layer>(std::move(connection));
    logging::logInformation() << connectionName << " database layer initialized";
    return true;
}

// Clears first, so a refused start leaves none of the layer pointers set. The result is the
// database part's answer, which initialize() returns as its own.
bool LedgerdLayers::refuse() {
    uninitialize();
    return database->refuseInitialization();
}

bool LedgerdLayers::initialize() {
    if (!make(users, "UserManagement") || !make(auditTrail, "AuditTrail")) return refuse();
    tessaro::audittrail::registerAuditEvents();
    logging::logInformation() << "Tessaro audit events registered";
    if (!make(applicationSettings, "ApplicationSettings")) return refuse();
    // Both adapters take a share of applicationSettings, so they can only be built once its make()
    // has succeeded.
    dateTimeDatabase = std::make_shared<tessaro::datetime::DateTimeDatabaseImpl>(applicationSettings);
    networkDatabase = std::make_shared<tessaro::network::NetworkDatabaseImpl>(applicationSettings);
    logging::logInformation() << "Database layer initialization complete";
    if (!make(methodSettings, "MethodSetting") || !make(measurementLog, "MeasurementLog")) return refuse();
    logging::logInformation() << "Tessaro database layers initialized";
    userManagementSetting = std::make_shared<usermanagement::StoredUserManagementSetting>(applicationSettings);
    actingUser = std::make_shared<usermanagement::ActingUserCheck>(users, userManagementSetting);
    return true;
}

// Also runs after a partial build, since resetting an empty pointer does nothing. Only this
// object's shares are dropped: a layer lives on as long as a service still holds it.
void LedgerdLayers::uninitialize() {
    actingUser.reset();
    userManagementSetting.reset();
    measurementLog.reset();
    methodSettings.reset();
    networkDatabase.reset();
    dateTimeDatabase.reset();
    applicationSettings.reset();
    auditTrail.reset();
    users.reset();
}

}  // namespace korvane::ledgerd
