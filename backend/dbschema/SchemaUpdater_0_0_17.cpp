/*
 * Runs the measurement-log table SQL on the given connection and reports the outcome as a bool,
 * with a refused statement and a thrown exception both logged and answered with false.
 */
#include "dbschema/SchemaUpdater_0_0_17.h"

#include <QSqlError>
#include <QSqlQuery>

#include "dbschema/Schema_0_0_17.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_17::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    try {
        logging::logInformation() << "Database new schema initialization....";
        QSqlQuery query(connection);
        // The whole text of kMeasurementLogTables goes out in one exec call, so the log entry
        // covers the text as a whole.
        if (!query.exec(kMeasurementLogTables)) {
            logging::logCritical() << "Db Error: while creating measurement log tables.";
            logging::logCritical() << "Database Error: " << connection.lastError().text().toStdString();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_17::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
