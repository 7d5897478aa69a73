#include "orm/Transaction.h"

#include <QSqlQuery>
#include <atomic>
#include <mutex>
#include <set>

namespace korvane::orm {

namespace {
std::mutex registryMutex;
std::set<QString>& openTransactions() {
    static std::set<QString> names;
    return names;
}

QSqlError run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql)) return query.lastError();
    return QSqlError();
}

void mark(const QSqlDatabase& db, bool open) {
    std::lock_guard<std::mutex> lock(registryMutex);
    if (open) {
        openTransactions().insert(db.connectionName());
    } else {
        openTransactions().erase(db.connectionName());
    }
}
}  // namespace

bool inTransaction(const QSqlDatabase& db) {
    std::lock_guard<std::mutex> lock(registryMutex);
    return openTransactions().count(db.connectionName()) > 0;
}

bool beginTransaction(QSqlDatabase& db) {
    if (inTransaction(db)) return false;
    if (!db.isOpen() && !db.open()) return false;
    if (!db.transaction()) return false;
    mark(db, true);
    return true;
}

bool commitTransaction(QSqlDatabase& db) {
    if (!inTransaction(db)) return false;
    const bool ok = db.commit();
    if (!ok) db.rollback();
    mark(db, false);
    return ok;
}

bool rollbackTransaction(QSqlDatabase& db) {
    if (!inTransaction(db)) return false;
    const bool ok = db.rollback();
    mark(db, false);
    return ok;
}

WriteScope::WriteScope(QSqlDatabase& database) : db(database) {
    if (inTransaction(db)) {
        static std::atomic<unsigned> counter{0};
        savepoint = QString("orm_sp_%1").arg(++counter);
        error = run(db, "SAVEPOINT " + savepoint);
        open = !error.isValid();
        return;
    }
    if (beginTransaction(db)) {
        open = true;
    } else {
        error = db.lastError().isValid()
                    ? db.lastError()
                    : QSqlError("", "could not begin a transaction", QSqlError::TransactionError);
    }
}

WriteScope::~WriteScope() { rollback(); }

QSqlError WriteScope::commit() {
    if (!open) return QSqlError("", "no open write scope", QSqlError::TransactionError);
    open = false;
    if (!savepoint.isEmpty()) return run(db, "RELEASE SAVEPOINT " + savepoint);
    if (commitTransaction(db)) return QSqlError();
    return db.lastError().isValid() ? db.lastError()
                                    : QSqlError("", "commit failed", QSqlError::TransactionError);
}

void WriteScope::rollback() {
    if (!open) return;
    open = false;
    if (!savepoint.isEmpty()) {
        run(db, "ROLLBACK TO SAVEPOINT " + savepoint);
        run(db, "RELEASE SAVEPOINT " + savepoint);
    } else {
        rollbackTransaction(db);
    }
}

}  // namespace korvane::orm
