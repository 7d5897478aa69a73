/*
 * Prepares the application database at start-up and opens connections to it. Construction obtains
 * the configuration and then the provider built from it. Schema updaters are registered next,
 * because registration is refused once initialize has succeeded. initialize creates a missing
 * database, then runs the schema steps up to the target version on a connection of its own, which
 * it removes again. The constructor throws when something is missing, while initialize and
 * createConnection log failures and return false or null.
 */
#include "dbcore/DbCoreManager.h"

#include "orm/StoredInstant.h"

#include <QUuid>
#include <stdexcept>

#include "dbcore/DatabaseException.h"
#include "dbcore/SchemaUpdateManager.h"
#include "logging/Logger.h"
#include "orm/Statements.h"

namespace korvane::dbcore {

DbCoreManager::DbCoreManager(std::shared_ptr<dbconfig::IDbConfigFactory> cf,
                             std::shared_ptr<dbprovider::IDBProviderFactory> pf)
    : configFactory(std::move(cf)), providerFactory(std::move(pf)) {
    // A null factory is a caller's mistake and gives invalid_argument; a factory that yields
    // nothing gives a DatabaseException.
    if (!configFactory) throw std::invalid_argument("DbCoreManager: IDbConfigFactory cannot be null");
    if (!providerFactory) throw std::invalid_argument("DbCoreManager: IDBProviderFactory cannot be null");
    config = configFactory->create();
    if (!config) throw utils::DatabaseException("Failed to create DbConfig from factory");
    provider = providerFactory->create(config);
    if (!provider) throw utils::DatabaseException("Failed to create DbProvider from factory");
}

void DbCoreManager::registerSchemaUpdater(SchemaUpdaterFactory factory) {
    if (initialized) {
        logging::logWarning() << "DbCoreManager: Cannot register schema updater after initialization";
        return;
    }
    if (!factory) return;
    // The factory is run once just to learn the version, and this probe is then dropped, so making
    // an updater must be repeatable and free of lasting effects. A second factory for the same
    // version replaces the first.
    const std::unique_ptr<SchemaUpdaterInterface> probe = factory();
    if (!probe) return;
    updaters[probe->version()] = std::move(factory);
}

std::unique_ptr<QSqlDatabase> DbCoreManager::createConnection(const std::string& prefix) {
    if (!provider) {
        logging::logError() << "DbCoreManager: DbProvider not available";
        return nullptr;
    }
    try {
        // The UUID keeps names apart when a prefix is used twice; Qt would otherwise replace the
        // earlier connection of that name.
        const QString name = QString::fromStdString(prefix) + "_" + QUuid::createUuid().toString();
        std::unique_ptr<QSqlDatabase> connection = provider->createConnection(name);
        if (!connection) logging::logError() << "DbCoreManager: Failed to create database connection";
        return connection;
    } catch (const std::exception& e) {
        logging::logError() << "DbCoreManager: Exception creating connection: " << e.what();
        return nullptr;
    }
}

bool DbCoreManager::isDatabaseServerRunning() {
    if (!provider) return false;
    try {
        return provider->isServerReachable();
    } catch (const std::exception& e) {
        // A check that throws counts as a server that is not running.
        logging::logError() << "DbCoreManager: Exception checking database status: " << e.what();
        return false;
    }
}

bool DbCoreManager::ensureDatabaseExists() {
    try {
        if (!provider) {
            logging::logError() << "DbCoreManager: DbProvider not available";
            return false;
        }
        if (!config) {
            logging::logError() << "DbCoreManager: DbConfig not available";
            return false;
        }
        // Asked first, so that an unreachable server is reported as such and not taken for a
        // missing database.
        if (!isDatabaseServerRunning()) {
            logging::logError() << "DbCoreManager: Database server is not running";
            return false;
        }
        const QString name = QString::fromStdString(config->getDatabaseName());
        if (!provider->databaseExists(name)) {
            logging::logInformation() << "DbCoreManager: Database " << config->getDatabaseName()
                                      << " does not exist. Creating it.";
            if (!provider->createDatabase(name)) {
                logging::logError() << "DbCoreManager: Failed to create database";
                return false;
            }
            logging::logInformation() << "DbCoreManager: Database created successfully";
        }
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "DbCoreManager: Exception ensuring database exists: " << e.what();
        return false;
    }
}

bool DbCoreManager::initialize(const TlVersion& target, std::shared_ptr<DbInfoManagementInterface> versionStore) {
    if (initialized) {
        logging::logWarning() << "DbCoreManager: Already initialized";
        // A repeated call succeeds without looking at its target, so a higher version passed here
        // is not applied. After a failure the flag stays false and the call can be repeated.
        return true;
    }
    if (!versionStore) {
        logging::logError() << "DbCoreManager: DbInfoManager is required but not provided";
        return false;
    }
    try {
        logging::logInformation() << "DbCoreManager: Initializing with target version " << target.toString().toStdString();
        if (!ensureDatabaseExists()) {
            logging::logError() << "DbCoreManager: Failed to ensure database exists";
            return false;
        }
        std::unique_ptr<QSqlDatabase> connection = createConnection("SchemaUpdateManager");
        if (!connection) {
            logging::logError() << "DbCoreManager: Failed to create database connection";
            return false;
        }
        // The schema steps may already read stored times as instants.
        QString instantError;
        bool ok = orm::ensureInstantFunction(*connection, &instantError);
        if (!ok) logging::logError() << "DbCoreManager: " << instantError.toStdString();
        if (ok) {
            // The updater holds a reference to the connection, so this block ends its life before
            // the connection is closed.
            SchemaUpdateManager updater(*connection, *this, *versionStore);
            ok = updater.updateToVersion(target);
        }
        // The name is copied while the connection still exists, as removeDatabase needs it
        // afterwards. Statements and the connection object must be gone by then, because Qt warns
        // about a connection still in use and leaves its queries unusable.
        const QString name = connection->connectionName();
        orm::releaseStatements(*connection);
        connection->close();
        connection.reset();
        QSqlDatabase::removeDatabase(name);
        // Tested only after the clean-up, so a failed update also leaves no connection registered.
        if (!ok) {
            logging::logError() << "DbCoreManager: Schema update failed";
            return false;
        }
        // Set only here, after the whole update has succeeded; from now on registerSchemaUpdater
        // turns new steps away.
        initialized = true;
        logging::logInformation() << "DbCoreManager: Initialization completed successfully";
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "DbCoreManager: Exception during initialization: " << e.what();
        return false;
    }
}

}  // namespace korvane::dbcore
