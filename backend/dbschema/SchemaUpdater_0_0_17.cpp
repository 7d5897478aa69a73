#include "dbschema/SchemaUpdater_0_0_17.h"

#include <QSqlError>
#include <QSqlQuery>

#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

namespace {
const char* const kMeasurementLogTables = R"SQL(
CREATE TABLE t_MeasurementLogSession (MeasurementLogSession_id TEXT NOT NULL PRIMARY KEY, method_setting_id TEXT, created_at_ts TEXT, created_by_user_uuid TEXT, session_data TEXT, status TEXT) WITH (OIDS = FALSE);
CREATE TABLE t_MeasurementLogRecord (MeasurementLogRecord_id TEXT NOT NULL PRIMARY KEY, edited_at_ts TEXT, record_data TEXT, MeasurementLogSession_id TEXT) WITH (OIDS = FALSE);
ALTER TABLE t_MeasurementLogRecord ADD CONSTRAINT fk_t_MeasurementLogRecord_MeasurementLogSession_id FOREIGN KEY (MeasurementLogSession_id) REFERENCES t_MeasurementLogSession (MeasurementLogSession_id);
)SQL";
}  // namespace

bool SchemaUpdater_0_0_17::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    try {
        logging::logInformation() << "Database new schema initialization....";
        QSqlQuery query(connection);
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
