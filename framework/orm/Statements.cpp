#include "orm/Statements.h"

#include <QSqlDriver>
#include <map>
#include <memory>
#include <mutex>

#include "orm/Session.h"

namespace korvane::orm {

namespace {
constexpr std::size_t kMaxStatementsPerConnection = 256;

// One prepared statement; keeps a handle of its connection so that the driver outlives it.
struct Prepared {
    QSqlDatabase connection;
    std::unique_ptr<QSqlQuery> query;
    ~Prepared() { query.reset(); }
};

// The statements of one connection and the lock held while one of them runs (recursive, so
// that a row callback may run another statement on the same connection).
struct ConnectionStatements {
    std::recursive_mutex mutex;
    std::map<QString, std::shared_ptr<Prepared>> bySql;
};

struct Cache {
    std::mutex mutex;  // guards the map only
    std::map<QString, std::shared_ptr<ConnectionStatements>> byConnection;
};

Cache& cache() {
    static Cache* instance = new Cache;  // outlives static destruction order of connections
    return *instance;
}

std::shared_ptr<ConnectionStatements> statementsOf(const QSqlDatabase& db) {
    std::lock_guard<std::mutex> lock(cache().mutex);
    auto& slot = cache().byConnection[db.connectionName()];
    if (!slot) slot = std::make_shared<ConnectionStatements>();
    return slot;
}

// Called with the connection's lock held. QPSQL itself marks a connection closed once a
// statement met the lost session; libpq may report the loss first.
QSqlError openLocked(QSqlDatabase& db, ConnectionStatements& statements) {
    if (!db.isValid()) return QSqlError("", "invalid database connection", QSqlError::ConnectionError);
    if (db.isOpen() && sessionState(db) == SessionState::Lost) db.close();
    if (db.isOpen()) return QSqlError();
    statements.bySql.clear();  // prepared in an earlier session, if any
    if (!db.open()) return db.lastError();
    return QSqlError();
}

// Runs attempt on the opened connection. When it fails because the session was lost while no
// transaction was open, the connection is opened again and attempt runs once more.
template <class Attempt>
QSqlError withSession(QSqlDatabase& db, ConnectionStatements& statements, Attempt&& attempt) {
    QSqlError error = openLocked(db, statements);
    if (error.isValid()) return error;
    const bool outsideTransaction = sessionState(db) == SessionState::Idle;
    error = attempt();
    if (!error.isValid() || !outsideTransaction) return error;
    if (db.isOpen() && sessionState(db) != SessionState::Lost) return error;
    if (openLocked(db, statements).isValid()) return error;
    return attempt();
}

std::shared_ptr<Prepared> preparedFor(QSqlDatabase& db, ConnectionStatements& statements, const QString& sql, QSqlError& error) {
    auto found = statements.bySql.find(sql);
    if (found != statements.bySql.end()) {
        if (found->second->connection.driver() == db.driver()) return found->second;
        statements.bySql.clear();  // the connection name was given to a new connection
    }
    auto prepared = std::make_shared<Prepared>();
    prepared->connection = db;
    prepared->query = std::make_unique<QSqlQuery>(db);
    // Not forward-only: QPSQL then reads the whole result at once (the mapper keeps every row
    // anyway), so the session's transaction state is known as soon as the statement returns.
    prepared->query->setForwardOnly(false);
    if (!prepared->query->prepare(sql)) {
        error = prepared->query->lastError();
        return nullptr;
    }
    if (statements.bySql.size() >= kMaxStatementsPerConnection) statements.bySql.clear();
    statements.bySql[sql] = prepared;
    return prepared;
}
}  // namespace

QSqlError openConnection(QSqlDatabase& db) {
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    return openLocked(db, *statements);
}

QSqlError execute(QSqlDatabase& db, const QString& sql, const Bindings& bindings,
                  const std::function<void(const QSqlQuery&)>& onRow, int* rowsAffected) {
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    // Held here as well: a statement run from onRow may clear the cache.
    std::shared_ptr<Prepared> prepared;
    const QSqlError error = withSession(db, *statements, [&] {
        QSqlError failed;
        prepared = preparedFor(db, *statements, sql, failed);
        if (!prepared) return failed;
        QSqlQuery& query = *prepared->query;
        for (const Binding& b : bindings) query.bindValue(b.placeholder, b.value);
        if (!query.exec()) {
            failed = query.lastError();
            query.finish();
            return failed;
        }
        return QSqlError();
    });
    if (error.isValid()) return error;
    QSqlQuery& query = *prepared->query;
    if (rowsAffected) *rowsAffected = query.numRowsAffected();
    if (onRow) {
        while (query.next()) onRow(query);
    }
    query.finish();
    return QSqlError();
}

QSqlError executeQuery(QSqlDatabase& db, QSqlQuery& query, const QString& sql,
                       const std::function<void(QSqlQuery&)>& bind) {
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    return withSession(db, *statements, [&] {
        query = QSqlQuery(db);
        query.setForwardOnly(false);  // every row read at once, as for the cached statements
        if (!query.prepare(sql)) return query.lastError();
        if (bind) bind(query);
        if (!query.exec()) return query.lastError();
        return QSqlError();
    });
}

QSqlError executeQuery(QSqlDatabase& db, QSqlQuery& query, const QString& sql, const QVariantList& values) {
    return executeQuery(db, query, sql, [&](QSqlQuery& q) {
        for (const QVariant& value : values) q.addBindValue(value);
    });
}

QSqlError executeUnprepared(QSqlDatabase& db, const QString& sql) {
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    return withSession(db, *statements, [&] {
        QSqlQuery query(db);
        if (!query.exec(sql)) return query.lastError();
        return QSqlError();
    });
}

void releaseStatements(const QSqlDatabase& db) {
    std::shared_ptr<ConnectionStatements> dropped;
    {
        std::lock_guard<std::mutex> lock(cache().mutex);
        auto found = cache().byConnection.find(db.connectionName());
        if (found == cache().byConnection.end()) return;
        dropped = found->second;
        cache().byConnection.erase(found);
    }
    std::lock_guard<std::recursive_mutex> lock(dropped->mutex);
    dropped->bySql.clear();
}

}  // namespace korvane::orm
