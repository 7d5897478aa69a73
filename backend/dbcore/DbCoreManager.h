#pragma once

#include <QSqlDatabase>
#include <map>
#include <memory>
#include <string>

#include "dbcore/DbInfoManagementInterface.h"
#include "dbcore/IDBProvider.h"
#include "dbcore/IDbConfigFactory.h"
#include "dbcore/SchemaUpdaterInterface.h"

namespace korvane::dbcore {

// Owns configuration and provider, runs the schema chain at start-up and hands out one new
// named connection per database layer. Used on the start-up thread; no lock.
//
// Thread rule (see BaseDbManagementLayer.h): a connection is added and opened here, on the
// start-up thread, and handed to exactly one layer, which uses it only under its own lock from
// whichever thread calls it. Qt gives a connection out by name (QSqlDatabase::database) only to
// the thread that added it, so nothing asks for these connections by name.
class DbCoreManager {
public:
    DbCoreManager(std::shared_ptr<dbconfig::IDbConfigFactory> configFactory,
                  std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory);

    void registerSchemaUpdater(SchemaUpdaterFactory factory);
    // An open connection named prefix + "_" + a new braced UUID; null when it cannot be opened.
    std::unique_ptr<QSqlDatabase> createConnection(const std::string& prefix);
    bool ensureDatabaseExists();
    bool initialize(const TlVersion& target, std::shared_ptr<DbInfoManagementInterface> versionStore);
    bool isDatabaseServerRunning();

    // The registered steps, ordered by version (read by the schema update manager).
    const std::map<TlVersion, SchemaUpdaterFactory>& getUpdaterRegistry() const { return updaters; }
    std::shared_ptr<projectconfig::DbConfig> getConfig() const { return config; }
    std::shared_ptr<dbconfig::IDbConfigFactory> getConfigFactory() const { return configFactory; }
    std::shared_ptr<dbprovider::IDBProviderFactory> getProviderFactory() const { return providerFactory; }

private:
    std::map<TlVersion, SchemaUpdaterFactory> updaters;
    bool initialized = false;
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory;
    std::shared_ptr<dbutils::IDBProvider> provider;
    std::shared_ptr<projectconfig::DbConfig> config;
};

}  // namespace korvane::dbcore
