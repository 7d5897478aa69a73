#include "dbschema/PermissionSteps.h"

#include <stdexcept>

#include "constants/UserManagementDefaults.h"
#include "dbschema/PermissionMigration.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

namespace c = korvane::constants;

namespace {

PermissionMessage permission(const std::string& id, const std::string& name) {
    PermissionMessage p;
    p.set_uuid(id);
    p.set_name(name);
    return p;
}

// Stores the permission and grants it to Admin and Lab Manager; a role that cannot be changed
// leaves its warning and the step goes on.
void grantToAdminAndLabManager(QSqlDatabase& connection, const PermissionMessage& granted) {
    const UserDb userDb = userDbOnUpdateConnection(connection);
    if (!insertPermission(userDb, granted)) {
        throw std::runtime_error("Error: while inserting " + granted.name() + " permission.");
    }
    addPermissionToRole(userDb, c::ROLE_ADMIN_ID, c::ROLE_ADMIN_NAME, granted);
    addPermissionToRole(userDb, c::ROLE_LAB_MANAGER_ID, c::ROLE_LAB_MANAGER_NAME, granted);
}

}  // namespace

bool PermissionStep::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    try {
        logging::logInformation() << openingLine();
        change(connection);
        logging::logInformation() << "Database schema update " << version().toString().toStdString()
                                  << " completed successfully.";
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in " << className() << "::update: " << e.what();
        return false;
    }
}

void SchemaUpdater_0_0_8::change(QSqlDatabase& connection) const {
    grantToAdminAndLabManager(connection,
                              permission(c::PERMISSION_SENSOR_MANAGER_API_ID, c::PERMISSION_SENSOR_MANAGER_API_NAME));
}

void SchemaUpdater_0_0_14::change(QSqlDatabase& connection) const {
    grantToAdminAndLabManager(connection, permission(c::PERMISSION_API_LOG_EXPORT_ID, c::PERMISSION_API_LOG_EXPORT_NAME));
}

void SchemaUpdater_0_0_16::change(QSqlDatabase& connection) const {
    grantToAdminAndLabManager(connection,
                              permission(c::PERMISSION_DATA_SYSTEM_IMPORT_ID, c::PERMISSION_DATA_SYSTEM_IMPORT_NAME));
}

void SchemaUpdater_0_0_18::change(QSqlDatabase& connection) const {
    const UserDb userDb = userDbOnUpdateConnection(connection);
    if (!removePermissionFromRole(
            userDb, c::ROLE_LAB_MANAGER_ID, c::ROLE_LAB_MANAGER_NAME,
            permission(c::PERMISSION_SENSOR_MANAGER_API_ID, c::PERMISSION_SENSOR_MANAGER_API_NAME))) {
        throw std::runtime_error("Error: while removing VEX Sensor Manager API permission from Lab Manager role.");
    }
}

}  // namespace korvane::tessaro::dblayer
