/*
 * Creates the API access table, its version table and the foreign key between them. The statements
 * are kept as a list and run one by one on the given connection; the first one that fails ends the
 * update with false.
 */
#include "dbschema/SchemaUpdater_0_0_15.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

namespace {
// The order matters: the constraint comes last because it names both tables. The list is built on
// the first call and reused afterwards. ApiAccess_id in the version table may be null, and the
// foreign key does not check such a row, while encrypted_secret must be given.
const QStringList& statements() {
    static const QStringList texts{
        "CREATE TABLE t_ApiAccess (ApiAccess_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, "
        "created_at_ts TEXT, created_by_user_uuid TEXT, predefined BOOLEAN, user_uuid TEXT NOT NULL, "
        "name TEXT NOT NULL) WITH (OIDS = FALSE);",
        "CREATE TABLE t_ApiAccess_version (ApiAccess_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, "
        "edited_by_user_uuid TEXT, edited_at_ts TEXT, encrypted_secret TEXT NOT NULL, permissions TEXT, "
        "expiry_date TEXT, is_active BOOLEAN, ApiAccess_id TEXT) WITH (OIDS = FALSE);",
        "ALTER TABLE t_ApiAccess_version ADD CONSTRAINT fk_t_ApiAccess_version_ApiAccess_id "
        "FOREIGN KEY (ApiAccess_id) REFERENCES t_ApiAccess (ApiAccess_id);"};
    return texts;
}
}  // namespace

bool SchemaUpdater_0_0_15::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    try {
        logging::logInformation() << "Database schema update 0.0.15: creating immutable t_ApiAccess tables";
        QSqlQuery query(connection);
        for (const QString& statement : statements()) {
            // No statement has IF NOT EXISTS, so running the step again on a database that already
            // has t_ApiAccess stops at the first statement.
            if (!query.exec(statement)) {
                logging::logCritical() << "Db Error: while creating t_ApiAccess tables.";
                logging::logCritical() << "Database Error: " << connection.lastError().text().toStdString();
                return false;
            }
        }
        logging::logInformation() << "Database schema update 0.0.15 completed successfully.";
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_15::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
