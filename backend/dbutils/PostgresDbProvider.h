#pragma once

#include <QSqlDatabase>
#include <memory>

#include "dbcore/IDBProvider.h"
#include "dbcore/IDbConfigFactory.h"

namespace korvane::dbutils {

// The PostgreSQL provider over the QPSQL driver. Server-level statements run on a
// maintenance connection to "postgres", opened on first use. Database names must match
// [a-z_][a-z0-9_]{0,62}; they are quoted as identifiers and compared as bound values.
// terminateConnections waits until the other sessions are gone: sessions this role may not end
// (autovacuum, a superuser's) are waited for up to sessionWaitLimitMs, and asked again meanwhile.
class PostgresDbProvider : public IDBProvider {
public:
    explicit PostgresDbProvider(std::shared_ptr<projectconfig::DbConfig> config);
    explicit PostgresDbProvider(std::shared_ptr<dbconfig::IDbConfigFactory> configFactory);
    ~PostgresDbProvider() override;

    void prepareDumpRestoreProcess(QProcess& process, QStringList& arguments, const QString& filePath,
                                   const DbOperationContext& context) override;
    bool terminateConnections(const QString& databaseName) override;
    bool sessionsOutlastedWait() const override { return sessionsOutlasted; }
    bool createDatabase(const QString& databaseName) override;
    bool renameDatabase(const QString& from, const QString& to) override;
    bool dropDatabase(const QString& databaseName) override;
    bool databaseExists(const QString& databaseName) override;
    bool markRestoreComplete(const QString& databaseName) override;
    bool isRestoreComplete(const QString& databaseName) override;

    static constexpr int kSessionWaitLimitMs = 30000;
    void setSessionWaitLimitMs(int limit) { sessionWaitLimitMs = limit; }
    bool isServerReachable() override;
    std::unique_ptr<QSqlDatabase> createConnection(const QString& connectionName) override;
    std::unique_ptr<QSqlDatabase> createConnectionTo(const QString& databaseName,
                                                     const QString& connectionName) override;

private:
    QSqlDatabase& maintenance();
    void closeMaintenance();
    bool checkNames(std::initializer_list<QString> names, const char* failureLine);
    bool runStatement(const QString& sql, const QString& boundName, const QString& successLine,
                      const char* failureLine);
    // The other sessions on the database after asking each to end; -1 when that failed.
    int endOtherSessions(const QString& name);

    QSqlDatabase maintenanceConnection;
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::shared_ptr<projectconfig::DbConfig> config;
    int sessionWaitLimitMs = kSessionWaitLimitMs;
    bool sessionsOutlasted = false;
};

class PostgresDbProviderFactory : public dbprovider::IDBProviderFactory {
public:
    explicit PostgresDbProviderFactory(std::shared_ptr<dbconfig::IDbConfigFactory> configFactory,
                                       int sessionWaitLimitMs = PostgresDbProvider::kSessionWaitLimitMs);
    std::unique_ptr<IDBProvider> create(std::shared_ptr<projectconfig::DbConfig> config) override;

private:
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    int sessionWaitLimitMs;
};

}  // namespace korvane::dbutils
