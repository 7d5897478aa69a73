#pragma once

#include <QString>
#include <memory>
#include <string>

#include "dbcore/IDBProvider.h"
#include "dbcore/IDbConfigFactory.h"
#include "dbutils/RestoreRule.h"

namespace korvane::utils {

// Dumps the application database and restores it into a fresh "_temp" database that is
// swapped in under the live name ("_old" holds the previous one until it is dropped). The
// swap survives a stop at any point: see SwapRecovery.h. A restore rule, when given, holds every
// restored database before it is swapped in.
class DbUtils {
public:
    DbUtils(std::shared_ptr<dbconfig::IDbConfigFactory> configFactory,
            std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory, dbutils::RestoreRule restoreRule = {},
            dbutils::RestoreFailure restoreFailed = {});

    bool exportDatabase(std::string& base64Dump, const QString& databaseName);
    bool importDatabase(const QString& databaseName);
    bool importDatabaseFromFile(const QString& filePath, const QString& databaseName);
    bool exportDatabaseToFile(const QString& outputPath, const QString& databaseName);
    // Repairs a restore that stopped between its renames (every restore does this first as well).
    bool recoverInterruptedRestore(const QString& databaseName);
    // True when the last export or restore failed because other sessions of the database did
    // not end within the provider's wait.
    bool blockedBySessions() const { return lastBlockedBySessions; }

    // The fixed dump file of system exports and imports, in the private directory
    // "korvane-db-dump" (mode 0700) below the temporary directory, the same for every process
    // of the instrument.
    static QString getTempDumpFilePath();
    // Makes sure the private directory exists with mode 0700 and belongs to this user.
    static bool preparePrivateDumpDirectory();

private:
    bool run(const QString& databaseName, const QString& dumpFilePath, bool isDump, int chain, QString* output);

    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory;
    std::shared_ptr<dbutils::IDBProvider> provider;
    std::shared_ptr<projectconfig::DbConfig> config;
    dbutils::RestoreRule restoreRule;
    dbutils::RestoreFailure restoreFailed;
    bool lastBlockedBySessions = false;
};

}  // namespace korvane::utils
