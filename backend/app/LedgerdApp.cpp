#include "LedgerdApp.h"

#include <QCoreApplication>
#include <future>

#include "app/DbRestoreCheck.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbutils/PostgresDbProvider.h"
#include "tessaro/dbconfig/TessaroDbConfigFactory.h"
#include "dbschema/SchemaSteps.h"
#include "logging/Logger.h"

namespace korvane::ledgerd {

std::int32_t LedgerdApp::serviceMain() {
    int qtArgc = getArgc();
    QCoreApplication application(qtArgc, getArgv());

    std::string restoreError;
    if (!std::async(std::launch::async, [&] { return restoreDatabaseIfRequested(restoreError); }).get()) {
        logging::logCritical() << "Database restore failed. Closing backend server...";
        return 1;
    }

    logging::logInformation() << "Initializing database layer...";
    auto configFactory = std::make_shared<tessaro::dbconfig::TessaroDbConfigFactory>();
    auto providerFactory = std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory);
    auto dbManager = std::make_shared<dbcore::DbCoreManager>(configFactory, providerFactory);
    tessaro::dblayer::registerSchemaUpdaters(dbManager);
    logging::logInformation() << "Registered schema updaters";
    auto dbInfo = std::make_shared<dblayer::DbInfoManagement>(dbManager->createConnection("DbInfoManagement"));
    const TlVersion target = tessaro::dblayer::startupTargetVersion(*dbManager);
    logging::logInformation() << "Initializing database to version " << target.toString().toStdString();
    if (!dbManager->initialize(target, dbInfo)) {
        logging::logError() << "Database initialization failed";
        return 1;
    }
    logging::logInformation() << "Database initialized successfully to version " << target.toString().toStdString();

    signalReady();
    waitForTerminationRequest();
    logging::logInformation() << "Shutting down korvane-ledgerd...";
    return EXIT_OK;
}

}  // namespace korvane::ledgerd
