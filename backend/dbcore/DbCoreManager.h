#pragma once

#include <QSqlDatabase>
#include <map>
#include <memory>
#include <string>

#include "dbcore/DbInfoManagementInterface.h"
#include "dbutils/IDBProvider.h"
#include "dbcore/IDbConfigFactory.h"
#include "dbcore/SchemaUpdaterInterface.h"

namespace korvane::dbcore {

// Owns configuration and provider, runs the schema chain at start-up and hands out one new
// named connection per database layer. Used on the start-up thread; no lock.
class DbCoreManager {
public:
    DbCoreManager(std::shared_ptr<dbconfig::IDbConfigFactory> configFactory,
                  std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory);

    void registerSchemaUpdater(SchemaUpdaterFactory factory);
    // Connection named prefix + "_" + a new braced UUID; null on failure.
    std::unique_ptr<QSqlDatabase> createConnection(const std::string& prefix);
    bool ensureDatabaseExists();
    bool initialize(const TlVersion& target, std::shared_ptr<DbInfoManagementInterface> versionStore);
    bool isDatabaseServerRunning();

    // The registered steps, ordered by version (read by the schema update manager).
    const std::map<TlVersion, SchemaUpdaterFactory>& getUpdaterRegistry() const { return updaters; }
    std::shared_ptr<projectconfig::DbConfig> getConfig() const { return config; }

private:
    std::map<TlVersion, SchemaUpdaterFactory> updaters;
    bool initialized = false;
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory;
    std::shared_ptr<dbutils::IDBProvider> provider;
    std::shared_ptr<projectconfig::DbConfig> config;
};

}  // namespace korvane::dbcore
