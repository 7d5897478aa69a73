/*
 * Adds the zero-point column to the oxygen calibration setting versions with a single SQL
 * statement, and turns both a refused statement and a thrown exception into a false result.
 */
#include "dbschema/SchemaUpdater_0_0_13.h"

#include <QSqlError>
#include <QSqlQuery>

#include "dbschema/Schema_0_0_13.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_13::update(QSqlDatabase& connection) {
    try {
        QSqlQuery query(connection);
        logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
        logging::logInformation() << "Database new schema initialization....";
        // Qt reports a refused statement through the return value of exec and does not throw, so
        // this check is needed besides the catch below.
        if (!query.exec(kO2CalibrationSettingVersionZeroCalColumn)) {
            logging::logCritical() << "Db Error: while altering t_O2CalibrationSetting_version table.";
            logging::logCritical() << "Database Error: " << connection.lastError().text().toStdString();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_13::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
