#include "app/LedgerdDatabase.h"

#include <future>

#include "app/DbRestoreCheck.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "logging/Logger.h"
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"

namespace korvane::ledgerd {

bool LedgerdDatabase::initialize() {
    std::string restoreError;
    if (!std::async(std::launch::async, [&] { return restoreDatabaseIfRequested(restoreError); }).get()) {
        logging::logCritical() << "Database restore failed. Closing backend server...";
        return false;
    }

    logging::logInformation() << "Initializing database layer...";
    auto configFactory = std::make_shared<tessaro::dbconfig::TessaroDbConfigFactory>();
    auto providerFactory = std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory);
    dbManager = std::make_shared<dbcore::DbCoreManager>(configFactory, providerFactory);
    tessaro::dblayer::registerSchemaUpdaters(dbManager);
    logging::logInformation() << "Registered schema updaters";
    // The schema-version store needs an open connection, so a fresh database is created first.
    if (!dbManager->ensureDatabaseExists()) {
        logging::logError() << "Database initialization failed";
        uninitialize();
        return false;
    }
    dbInfo = std::make_shared<dblayer::DbInfoManagement>(dbManager->createConnection("DbInfoManagement"));
    const TlVersion target = tessaro::dblayer::startupTargetVersion(*dbManager);
    logging::logInformation() << "Initializing database to version " << target.toString().toStdString();
    if (!dbManager->initialize(target, dbInfo)) {
        logging::logError() << "Database initialization failed";
        uninitialize();
        return false;
    }
    logging::logInformation() << "Database initialized successfully to version " << target.toString().toStdString();
    return true;
}

void LedgerdDatabase::uninitialize() {
    dbInfo.reset();
    dbManager.reset();
}

}  // namespace korvane::ledgerd
