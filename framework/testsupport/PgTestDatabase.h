#pragma once

#include <QSqlDatabase>
#include <QString>

namespace korvane::testsupport {

// Connection values of the private test cluster, as scripts/test.sh exports them.
struct PgServer {
    QString host;
    int port;
    QString user;
    QString password;
    static PgServer fromEnvironment();
};

// A QPSQL connection of that name to the database on the cluster, opened when it can be; the
// caller removes the connection once every handle of it is gone.
QSqlDatabase openConnection(const PgServer& pg, const QString& database, const QString& connection);

// A database of its own for one test suite on the private cluster: created fresh
// (dropped first if a previous run left it), opened as a QPSQL connection, holding the instant
// function that the backend makes at each start (orm/StoredInstant.h), dropped at the end.
class PgTestDatabase {
public:
    explicit PgTestDatabase(const QString& baseName);
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const QString& name() const { return databaseName; }
    const QString& connectionName() const { return connection; }
    QSqlDatabase database() const;
    const PgServer& server() const { return pg; }

    // Runs one statement on the maintenance database "postgres"; returns the error text or empty.
    static QString runOnMaintenance(const PgServer& pg, const QString& sql);

private:
    PgServer pg;
    QString databaseName;
    QString connection;
};

}  // namespace korvane::testsupport
