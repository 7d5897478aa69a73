#include "orm/Statements.h"

#include <QSqlDriver>
#include <map>
#include <memory>
#include <mutex>

namespace korvane::orm {

namespace {
constexpr std::size_t kMaxStatementsPerConnection = 256;

// One prepared statement; keeps a handle of its connection so that the driver outlives it.
struct Prepared {
    QSqlDatabase connection;
    std::unique_ptr<QSqlQuery> query;
    ~Prepared() { query.reset(); }
};

struct Cache {
    std::mutex mutex;
    std::map<QString, std::map<QString, std::shared_ptr<Prepared>>> byConnection;
};

Cache& cache() {
    static Cache* instance = new Cache;  // outlives static destruction order of connections
    return *instance;
}

std::shared_ptr<Prepared> preparedFor(QSqlDatabase& db, const QString& sql, QSqlError& error) {
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto& statements = c.byConnection[db.connectionName()];
        auto found = statements.find(sql);
        if (found != statements.end()) {
            if (found->second->connection.driver() == db.driver()) return found->second;
            statements.clear();  // the connection name was given to a new connection
        }
    }
    auto prepared = std::make_shared<Prepared>();
    prepared->connection = db;
    prepared->query = std::make_unique<QSqlQuery>(db);
    prepared->query->setForwardOnly(true);
    if (!prepared->query->prepare(sql)) {
        error = prepared->query->lastError();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(c.mutex);
    auto& statements = c.byConnection[db.connectionName()];
    if (statements.size() >= kMaxStatementsPerConnection) statements.clear();
    statements[sql] = prepared;
    return prepared;
}

void forget(const QSqlDatabase& db, const QString& sql) {
    std::lock_guard<std::mutex> lock(cache().mutex);
    auto found = cache().byConnection.find(db.connectionName());
    if (found != cache().byConnection.end()) found->second.erase(sql);
}
}  // namespace

QSqlError execute(QSqlDatabase& db, const QString& sql, const Bindings& bindings,
                  const std::function<void(const QSqlQuery&)>& onRow, int* rowsAffected) {
    if (!db.isValid()) return QSqlError("", "invalid database connection", QSqlError::ConnectionError);
    if (!db.isOpen() && !db.open()) return db.lastError();
    QSqlError error;
    std::shared_ptr<Prepared> prepared = preparedFor(db, sql, error);
    if (!prepared) return error;
    QSqlQuery& query = *prepared->query;
    for (const Binding& b : bindings) query.bindValue(b.placeholder, b.value);
    if (!query.exec()) {
        error = query.lastError();
        query.finish();
        if (error.type() == QSqlError::ConnectionError) forget(db, sql);
        return error;
    }
    if (rowsAffected) *rowsAffected = query.numRowsAffected();
    if (onRow) {
        while (query.next()) onRow(query);
    }
    query.finish();
    return QSqlError();
}

void releaseStatements(const QSqlDatabase& db) {
    std::map<QString, std::shared_ptr<Prepared>> dropped;
    {
        std::lock_guard<std::mutex> lock(cache().mutex);
        auto found = cache().byConnection.find(db.connectionName());
        if (found == cache().byConnection.end()) return;
        dropped.swap(found->second);
        cache().byConnection.erase(found);
    }
}

}  // namespace korvane::orm
