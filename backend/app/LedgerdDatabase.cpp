/*
 * Brings the database to a usable state in stages: requested restore, creation or opening,
 * migration to the target version, look-up indexes. A failed restore returns before the manager
 * exists; later failures go through one refusal path that logs, notifies and releases what was
 * built. The manager made here then serves connections by name to other parts.
 */
#include "app/LedgerdDatabase.h"

#include <future>

#include "app/DbRestoreCheck.h"
#include "app/StartupRefusal.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/LookupIndexes.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "logging/Logger.h"
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"

namespace korvane::ledgerd {

bool LedgerdDatabase::initialize() {
    std::string restoreError;
    bool sessionsStillOpen = false;
    // The check runs on its own thread, and get() waits for it, so the locals captured by
    // reference outlive it and can be read afterwards.
    if (!std::async(std::launch::async, [&] { return restoreDatabaseIfRequested(restoreError, &sessionsStillOpen); })
             .get()) {
        if (sessionsStillOpen) {
            exitCode = EXIT_RESTORE_RETRY;
            logging::logCritical() << "Database restore failed: " << restoreError
                                   << " Closing backend server with exit code " << EXIT_RESTORE_RETRY
                                   << ", on which the service is restarted to try the restore again...";
        } else {
            exitCode = EXIT_REFUSED;
            logging::logCritical() << "Database restore failed. Closing backend server...";
        }
        refuseRestoreFailed(restoreError);
        return false;
    }

    logging::logInformation() << "Initializing database layer...";
    auto configFactory = std::make_shared<tessaro::dbconfig::TessaroDbConfigFactory>();
    auto providerFactory = std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory);
    dbManager = std::make_shared<dbcore::DbCoreManager>(configFactory, providerFactory);
    tessaro::dblayer::registerSchemaUpdaters(dbManager);
    logging::logInformation() << "Registered schema updaters";
    // Set before the first possible refuse(), whose notification quotes this version.
    target = tessaro::dblayer::startupTargetVersion(*dbManager);
    // The schema-version store needs an open connection, so a fresh database is created first.
    auto infoConnection = dbManager->ensureDatabaseExists() ? connection("DbInfoManagement") : nullptr;
    // Covers both a database that could not be ensured and a connection that could not be made.
    if (!infoConnection) return refuse();
    dbInfo = std::make_shared<dblayer::DbInfoManagement>(std::move(infoConnection));
    logging::logInformation() << "Initializing database to version " << targetVersion();
    if (!dbManager->initialize(target, dbInfo)) return refuse();
    logging::logInformation() << "Database initialized successfully to version " << targetVersion();
    return ensureIndexes();
}

bool LedgerdDatabase::ensureIndexes() {
    auto indexConnection = connection("LookupIndexes");
    if (!indexConnection) return refuse();
    QString error;
    const bool made = tessaro::dblayer::ensureLookupIndexes(*indexConnection, &error);
    // The name is copied while the connection object still exists. Qt wants no QSqlDatabase object
    // left for a connection when removeDatabase is called, hence close, reset, then remove. This
    // runs before the result is looked at, so a failure leaves no connection registered either.
    const QString name = indexConnection->connectionName();
    indexConnection->close();
    indexConnection.reset();
    QSqlDatabase::removeDatabase(name);
    if (made) return true;
    logging::logCritical() << "Database look-up indexes cannot be created: " << error.toStdString();
    return refuse();
}

std::unique_ptr<QSqlDatabase> namedConnection(dbcore::DbCoreManager& coreManager, const std::string& name) {
    auto made = coreManager.createConnection(name);
    if (!made) logging::logCritical() << "Database connection \"" << name << "\" cannot be made";
    return made;
}

// Dereferences the manager, so it may be called only after initialize() has created it and before
// uninitialize() drops it.
std::unique_ptr<QSqlDatabase> LedgerdDatabase::connection(const std::string& name) const {
    return namedConnection(*dbManager, name);
}

std::string LedgerdDatabase::targetVersion() const { return target.toString().toStdString(); }

// Reports only and releases nothing, so another part can call it while this one is still running;
// refuse() adds the release.
bool LedgerdDatabase::refuseInitialization() const {
    logging::logError() << "Database initialization failed";
    refuseDatabaseInitialization(targetVersion());
    return false;
}

bool LedgerdDatabase::refuse() {
    refuseInitialization();
    uninitialize();
    return false;
}

// Drops the store before the manager, the reverse of their creation. Resetting an empty pointer
// does nothing, so this also suits a start that failed before the store was made. Copies of the
// pointers held elsewhere keep their objects alive.
void LedgerdDatabase::uninitialize() {
    dbInfo.reset();
    dbManager.reset();
}

}  // namespace korvane::ledgerd
