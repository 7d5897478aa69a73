#include "dbschema/SchemaUpdater_0_0_1.h"

#include <QSqlError>
#include <QSqlQuery>

#include "dbschema/InitialCalibrationRows.h"
#include "dbschema/InitialSettingsRows.h"
#include "dbschema/PermissionMigration.h"
#include "dbschema/Schema_0_0_1.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_1::update(QSqlDatabase& connection) {
    try {
        QSqlQuery query(connection);
        logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
        logging::logInformation() << "Database new schema initialization....";
        if (!query.exec(kSchema_0_0_1)) {
            logging::logCritical() << "Db Error: while creating tables.";
            logging::logCritical() << "Database Error: " << connection.lastError().text().toStdString();
            return false;
        }
        // The default rows of this version are written by the layers of their subsystems,
        // each over shareConnection(connection), so that they commit with the tables.
        writeInitialSettingsRows(connection);
        writePredefinedPhRows(connection);
        writeDefaultO2CalibrationRow(connection);
        insertUserManagementDefaults(userDbOnUpdateConnection(connection));
        writeDefaultDeviceRows(connection);
        return true;
    } catch (const std::exception& e) {
        logging::logError() << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
