/*
 * Tells from the session's reported state whether a transaction is open, and begins or ends one
 * through the Qt handle. WriteScope builds on these functions: its constructor picks a savepoint
 * inside an open transaction or begins one of its own, and commit, rollback or the destructor ends
 * whichever was opened. Its open flag lets only the first of these act.
 */
#include "orm/Transaction.h"

#include <atomic>

#include "orm/Session.h"
#include "orm/Statements.h"

namespace korvane::orm {

namespace {
QSqlError transactionError(const QSqlDatabase& db, const char* what) {
    return db.lastError().isValid() ? db.lastError() : QSqlError("", what, QSqlError::TransactionError);
}
}  // namespace

bool inTransaction(const QSqlDatabase& db) {
    SessionState state = sessionState(db);
    if (state == SessionState::Busy) {  // the next statement ends the pending query; then the state is known
        // executeUnprepared takes a non-const handle; the copy refers to the same connection, so
        // the state read again through db reflects the statement.
        QSqlDatabase handle = db;
        executeUnprepared(handle, "SELECT 1");
        state = sessionState(db);
    }
    return state == SessionState::InTransaction || state == SessionState::Aborted;
}

bool beginTransaction(QSqlDatabase& db) {
    if (openConnection(db).isValid() || inTransaction(db)) return false;
    if (db.transaction()) return true;
    // BEGIN met a session lost unnoticed: once more in a new session.
    if (db.isOpen() && sessionState(db) != SessionState::Lost) return false;
    return !openConnection(db).isValid() && db.transaction();
}

bool commitTransaction(QSqlDatabase& db) {
    if (!inTransaction(db)) return false;
    const bool ok = db.commit();
    if (!ok && inTransaction(db)) db.rollback();
    return ok;
}

bool rollbackTransaction(QSqlDatabase& db) {
    if (!inTransaction(db)) return false;
    return db.rollback();
}

WriteScope::WriteScope(QSqlDatabase& database) : db(database) {
    error = openConnection(db);
    if (error.isValid()) return;
    if (inTransaction(db)) {
        static std::atomic<unsigned> counter{0};
        // The counter is shared by the whole process, so nested scopes get distinct names:
        // orm_sp_1, then orm_sp_2.
        savepoint = QString("orm_sp_%1").arg(++counter);
        error = executeUnprepared(db, "SAVEPOINT " + savepoint);
        open = !error.isValid();
        return;
    }
    open = beginTransaction(db);
    if (!open) error = transactionError(db, "could not begin a transaction");
}

WriteScope::~WriteScope() { rollback(); }

QSqlError WriteScope::commit() {
    if (!open) return QSqlError("", "no open write scope", QSqlError::TransactionError);
    // Cleared before the statement runs, so the destructor sends no rollback after a commit that
    // failed.
    open = false;
    if (!savepoint.isEmpty()) return executeUnprepared(db, "RELEASE SAVEPOINT " + savepoint);
    if (commitTransaction(db)) return QSqlError();
    return transactionError(db, "commit failed");
}

QSqlError WriteScope::rollback() {
    if (!open) return QSqlError();
    open = false;
    if (!savepoint.isEmpty()) {
        const QSqlError e = executeUnprepared(db, "ROLLBACK TO SAVEPOINT " + savepoint);
        // ROLLBACK TO undoes the work but leaves the savepoint defined; RELEASE then removes it
        // from the caller's transaction.
        if (!e.isValid()) return executeUnprepared(db, "RELEASE SAVEPOINT " + savepoint);
        return e;
    }
    if (rollbackTransaction(db)) return QSqlError();
    return transactionError(db, "rollback failed");
}

}  // namespace korvane::orm
