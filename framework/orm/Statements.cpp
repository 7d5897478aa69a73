#include "orm/Statements.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "orm/Session.h"
#include "orm/TextRows.h"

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
// statement met the lost session; libpq may report the loss first, and a session the server
// ended while the connection was idle (a restart) shows as lost before a statement is sent.
// A session lost with its open transaction fails this once, so that its caller learns of it.
QSqlError openLocked(QSqlDatabase& db, ConnectionStatements& statements) {
    if (!db.isValid()) return QSqlError("", "invalid database connection", QSqlError::ConnectionError);
    // QPSQL counts a connection open only while libpq reports it good.
    if (PGconn* connection = libpqConnectionOf(db)) {
        const SessionState before = sessionState(db);
        takeUnsolicitedInput(db);
        if (PQstatus(connection) != CONNECTION_OK || sessionState(db) == SessionState::Lost) {
            const QString lost = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            db.close();
            if (before == SessionState::InTransaction || before == SessionState::Aborted)
                return QSqlError("", "the session was lost with its open transaction: " + lost,
                                 QSqlError::ConnectionError);
        }
    }
    if (db.isOpen()) return QSqlError();
    statements.bySql.clear();  // prepared in an earlier session, if any
    if (!db.open()) return db.lastError();
    return QSqlError();
}

// True for a statement that only reads or sets the session: it can run again in a new session
// after the old one was lost under it. A write can have been applied before the loss.
bool runsAgainSafely(const QString& sql) {
    static const QRegularExpression reading(QStringLiteral(R"(^\s*(SELECT|SHOW|SET|VALUES|TABLE)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return reading.match(sql).hasMatch();
}

// Runs attempt (which runs sql) on the opened connection. When a reading statement fails because
// the session was lost while no transaction was open, the connection is opened again and attempt
// runs once more. canRetry, asked after a failed attempt, can refuse the second one.
template <class Attempt, class CanRetry>
QSqlError withSession(QSqlDatabase& db, ConnectionStatements& statements, const QString& sql, Attempt&& attempt,
                      CanRetry&& canRetry) {
    QSqlError error = openLocked(db, statements);
    if (error.isValid()) return error;
    const bool outsideTransaction = sessionState(db) == SessionState::Idle;
    error = attempt();
    if (!error.isValid() || !outsideTransaction || !runsAgainSafely(sql) || !canRetry()) return error;
    if (db.isOpen() && sessionState(db) != SessionState::Lost) return error;
    if (openLocked(db, statements).isValid()) return error;
    return attempt();
}

template <class Attempt>
QSqlError withSession(QSqlDatabase& db, ConnectionStatements& statements, const QString& sql, Attempt&& attempt) {
    return withSession(db, statements, sql, std::forward<Attempt>(attempt), [] { return true; });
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
bool startsName(QChar c) { return c.isLetter() || c == u'_'; }
bool inName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// sql with every ":name" outside quotes and casts written as "$n" of its binding (one number per
// name), and the bindings' values as texts in that order. False names the first unbound name.
bool positional(const QString& sql, const Bindings& bindings, QString& out, std::vector<QByteArray>& texts,
                std::vector<bool>& nulls, QString& unbound) {
    std::map<QString, int> numbers;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            out += "::";
            ++i;
            continue;
        } else if (c == u':' && i + 1 < sql.size() && startsName(sql[i + 1])) {
            int end = i + 1;
            while (end < sql.size() && inName(sql[end])) ++end;
            const QString name = sql.mid(i, end - i);
            auto number = numbers.find(name);
            if (number == numbers.end()) {
                const auto bound = std::find_if(bindings.begin(), bindings.end(),
                                                [&](const Binding& b) { return b.placeholder == name; });
                if (bound == bindings.end()) {
                    unbound = name;
                    return false;
                }
                nulls.push_back(bound->value.isNull());
                texts.push_back(bound->value.isNull() ? QByteArray() : bound->value.toString().toUtf8());
                number = numbers.emplace(name, static_cast<int>(texts.size())).first;
            }
            out += "$" + QString::number(number->second);
            i = end - 1;
            continue;
        }
        out += c;
    }
    return true;
}

QSqlError errorOf(PGconn* connection, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    return QSqlError("", message.trimmed(), QSqlError::StatementError, QString::fromLatin1(state ? state : ""));
}

// A statement in libpq's form: "$n" placeholders, and the bound values as texts (null for NULL).
struct LibpqStatement {
    QByteArray text;
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
};

// The error names the first unbound name; statement is then incomplete.
QSqlError inLibpqForm(const QString& sql, const Bindings& bindings, LibpqStatement& statement) {
    QString text;
    std::vector<bool> nulls;
    QString unbound;
    if (!positional(sql, bindings, text, statement.texts, nulls, unbound))
        return QSqlError("", "no value bound to " + unbound, QSqlError::StatementError);
    for (std::size_t i = 0; i < statement.texts.size(); ++i)
        statement.values.push_back(nulls[i] ? nullptr : statement.texts[i].constData());
    statement.text = text.toUtf8();
    return QSqlError();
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
    const QSqlError error = withSession(db, *statements, sql, [&] {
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

QSqlError readText(QSqlDatabase& db, const QString& sql, const Bindings& bindings, TextRows& rows) {
    LibpqStatement statement;
    if (const QSqlError unbound = inLibpqForm(sql, bindings, statement); unbound.isValid()) return unbound;
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    return withSession(db, *statements, sql, [&] {
        PGconn* connection = libpqConnectionOf(db);
        if (!connection) return QSqlError("", "not a PostgreSQL connection", QSqlError::ConnectionError);
        PGresult* result = PQexecParams(connection, statement.text.constData(),
                                        static_cast<int>(statement.values.size()), nullptr,
                                        statement.values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const QSqlError failed = errorOf(connection, result);
            PQclear(result);
            return failed;
        }
        rows = TextRows(result);
        return QSqlError();
    });
}

namespace {

void drain(PGconn* connection) {
    while (PGresult* result = PQgetResult(connection)) PQclear(result);
}

// The rows of the statement sent on connection, in batches; the error of the statement, if any.
QSqlError takeRowsInBatches(PGconn* connection, std::size_t batchRows,
                            const std::function<void(std::vector<TextRows>&&)>& onBatch, bool& handedOver) {
    std::vector<TextRows> batch;
    const auto hand = [&] {
        handedOver = true;
        onBatch(std::move(batch));
        batch = {};
    };
    try {
        while (PGresult* result = PQgetResult(connection)) {
            const ExecStatusType state = PQresultStatus(result);
            if (state == PGRES_SINGLE_TUPLE) {
                batch.emplace_back(result);
                if (batch.size() >= batchRows) hand();
            } else if (state == PGRES_TUPLES_OK) {
                PQclear(result);  // the end of the rows
            } else {
                const QSqlError failed = errorOf(connection, result);
                PQclear(result);
                drain(connection);
                return failed;
            }
        }
        if (!batch.empty()) hand();
    } catch (...) {
        drain(connection);
        throw;
    }
    return QSqlError();
}

}  // namespace

QSqlError readTextInBatches(QSqlDatabase& db, const QString& sql, const Bindings& bindings, std::size_t batchRows,
                            const std::function<void(std::vector<TextRows>&&)>& onBatch) {
    LibpqStatement statement;
    if (const QSqlError unbound = inLibpqForm(sql, bindings, statement); unbound.isValid()) return unbound;
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    bool handedOver = false;
    return withSession(
        db, *statements, sql,
        [&] {
            PGconn* connection = libpqConnectionOf(db);
            if (!connection) return QSqlError("", "not a PostgreSQL connection", QSqlError::ConnectionError);
            if (!PQsendQueryParams(connection, statement.text.constData(),
                                   static_cast<int>(statement.values.size()), nullptr, statement.values.data(),
                                   nullptr, nullptr, 0)) {
                const QSqlError failed = errorOf(connection, nullptr);
                drain(connection);
                return failed;
            }
            PQsetSingleRowMode(connection);
            return takeRowsInBatches(connection, std::max<std::size_t>(1, batchRows), onBatch, handedOver);
        },
        // Rows already handed over would come twice.
        [&] { return !handedOver; });
}

QSqlError executeQuery(QSqlDatabase& db, QSqlQuery& query, const QString& sql,
                       const std::function<void(QSqlQuery&)>& bind) {
    auto statements = statementsOf(db);
    std::lock_guard<std::recursive_mutex> lock(statements->mutex);
    return withSession(db, *statements, sql, [&] {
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
    return withSession(db, *statements, sql, [&] {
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
