#pragma once

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

#include "dbcore/DbOperationContext.h"
#include "projectconfig/DbConfig.h"

namespace korvane::dbutils {

// Server-level operations, application connections and the dump and restore programs.
class IDBProvider {
public:
    virtual ~IDBProvider() = default;
    virtual void prepareDumpRestoreProcess(QProcess& process, QStringList& arguments, const QString& filePath,
                                           const DbOperationContext& context) = 0;
    virtual bool terminateConnections(const QString& databaseName) = 0;
    // True when the last terminateConnections failed because other sessions outlasted its wait.
    virtual bool sessionsOutlastedWait() const { return false; }
    virtual bool createDatabase(const QString& databaseName) = 0;
    virtual bool renameDatabase(const QString& from, const QString& to) = 0;
    virtual bool dropDatabase(const QString& databaseName) = 0;
    virtual bool databaseExists(const QString& databaseName) = 0;
    // Marks a restored database as complete (kept with it through renames), and asks for it.
    virtual bool markRestoreComplete(const QString& databaseName) = 0;
    virtual bool isRestoreComplete(const QString& databaseName) = 0;
    virtual bool isServerReachable() = 0;
    // A new open connection to the configured database under the name; null (and nothing left
    // registered under the name) when it cannot be opened.
    virtual std::unique_ptr<QSqlDatabase> createConnection(const QString& connectionName) = 0;
    // The same to another database of the configured server.
    virtual std::unique_ptr<QSqlDatabase> createConnectionTo(const QString& databaseName,
                                                             const QString& connectionName) = 0;
};

}  // namespace korvane::dbutils

namespace korvane::dbprovider {

class IDBProviderFactory {
public:
    virtual ~IDBProviderFactory() = default;
    virtual std::unique_ptr<dbutils::IDBProvider> create(std::shared_ptr<projectconfig::DbConfig> config) = 0;
};

}  // namespace korvane::dbprovider
