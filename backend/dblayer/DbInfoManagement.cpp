/*
 * Reads and writes the schema version as text in a single database row, so a stored version makes
 * a round trip through TlVersion::toString and TlVersion::fromString. Database errors leave as
 * utils::DatabaseException instead of a status. The mutex has to be recursive: the setter without
 * a connection locks it and then calls the other setter, which locks it again.
 */
#include "dblayer/DbInfoManagement.h"

#include "constants/DatabaseConstants.h"
#include "dbcore/DatabaseException.h"
#include "entities/Trellium_db_info.h"
#include "logging/Logger.h"
#include "orm/Dao.h"
#include "orm/Statements.h"

namespace korvane::dblayer {

const QUuid DbInfoManagement::kSchemaVersionRowId(constants::DB_SCHEMA_VERSION_ID);

DbInfoManagement::DbInfoManagement(std::unique_ptr<QSqlDatabase> c) : BaseDbManagementLayer(std::move(c)) {}

// The store's connection may have been made before the database existed; it opens again on use.
QSqlDatabase& DbInfoManagement::connection() {
    if (!database) throw utils::DatabaseException("DbInfoManagement has no database connection");
    orm::openConnection(*database);
    return *database;
}

TlVersion DbInfoManagement::getSchemaVersion() {
    logging::logTrace() << "start GetDbSchemaVersion";
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Trellium_db_info row(kSchemaVersionRowId);
    // The fetch returns an error object, so isValid() being true means that the read failed.
    if (orm::fetch_by_id(row, &connection()).isValid()) {
        throw utils::DatabaseException("Query error while fetching schema version.");
    }
    return TlVersion::fromString(QString::fromStdString(row.getproperty_value()));
}

void DbInfoManagement::initializeSchemaVersion() {
    try {
        // The returned version is dropped; the call matters only for whether it throws.
        getSchemaVersion();
    } catch (const std::exception& e) {
        logging::logError() << "Error during schema version initialization: " << e.what();
        // Reached on any std::exception from the read. This write can throw too, and that
        // exception goes on to the caller.
        setSchemaVersion(TlVersion(0, 0, 0));
    }
}

void DbInfoManagement::setSchemaVersion(const TlVersion& version) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    setSchemaVersion(version, connection());
}

// Writes through the caller's connection, so the row can be part of a transaction already running
// there. The connection is used as it comes and is not opened here.
void DbInfoManagement::setSchemaVersion(const TlVersion& version, QSqlDatabase& on) {
    logging::logTrace() << "start UpdateDbSchemaVersion";
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Trellium_db_info row(kSchemaVersionRowId);
    row.setproperty_key(constants::DB_SCHEMA_VERSION_KEY.toStdString());
    row.setproperty_value(version.toString().toStdString());
    QSqlError error;
    try {
        error = orm::save(row, &on);
    } catch (const std::exception& e) {
        throw utils::DatabaseException(std::string("An unexpected error occurred while setting schema version: ") +
                                       e.what());
    }
    // Checked outside the try block, so this exception is not caught and wrapped in the
    // "unexpected error" text.
    if (error.isValid()) {
        throw utils::DatabaseException("SQL error while setting schema version: " + error.text().toStdString());
    }
}

}  // namespace korvane::dblayer
