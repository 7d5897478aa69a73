#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Transactions of the mapper. A connection is in a transaction once beginTransaction or a
// Transaction scope has opened one on it; copies of a QSqlDatabase handle share it. A write
// of the mapper that touches several rows runs inside the open transaction (behind a
// savepoint) or, when there is none, in a transaction of its own. Code that controls a
// transaction uses these operations, never QSqlDatabase::transaction() directly, so that no
// mapper operation commits a transaction it did not open.
namespace korvane::orm {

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
    void rollback();

private:
    QSqlDatabase& db;
    QString savepoint;
    bool open = false;
    QSqlError error;
};

}  // namespace korvane::orm
