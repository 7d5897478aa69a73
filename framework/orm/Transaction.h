#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Transactions of the mapper. Whether a connection is in a transaction is the state its
// session reports (Session.h), so a transaction opened with QSqlDatabase::transaction(), a
// plain "BEGIN" or beginTransaction counts alike, for every handle of the connection, and a
// lost session has none. A mapper write that touches several rows runs inside the open
// transaction, behind a savepoint, and never commits it; without one it runs in a
// transaction of its own.
namespace korvane::orm {

// True inside a transaction block, also one that failed and waits for its rollback.
bool inTransaction(const QSqlDatabase& db);
// Opens a transaction; false when the connection already is in one or BEGIN failed.
bool beginTransaction(QSqlDatabase& db);
// Both end the open transaction; false when there was none or the statement failed
// (after a failed COMMIT the transaction is rolled back and over).
bool commitTransaction(QSqlDatabase& db);
bool rollbackTransaction(QSqlDatabase& db);

// Scope of one multi-row write: a transaction of its own, or a savepoint inside the caller's
// transaction. Not committed scopes roll back when they end.
class WriteScope {
public:
    explicit WriteScope(QSqlDatabase& db);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    // Invalid when the scope was opened; otherwise the error of BEGIN or SAVEPOINT.
    const QSqlError& openError() const { return error; }
    QSqlError commit();
    // Invalid when the scope was rolled back (or had nothing open); otherwise the error of
    // the ROLLBACK.
    QSqlError rollback();

private:
    QSqlDatabase& db;
    QString savepoint;
    bool open = false;
    QSqlError error;
};

}  // namespace korvane::orm
