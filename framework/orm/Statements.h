#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "orm/TextRows.h"

// Runs the mapper's statements: prepared once per connection and statement text, then
// executed with every value bound by name. Each connection's statements have a lock of their
// own, held while one of them runs, so that a cached statement is never used by two threads
// at once (the layers' thread rule keeps a connection on one layer's lock anyway).
//
// A connection whose session was lost (the server ended it, the link broke) is opened again
// before its next statement: its prepared statements are dropped with the old session, and the
// new session has no transaction. A session the server ended while the connection was idle (a
// restart) is found before the statement is sent. A statement that meets the lost session
// outside a transaction runs once more in a new session when it only reads (SELECT, SHOW, SET);
// a write, which may have been applied before the loss, fails. Inside a transaction the
// statement fails, so a caller whose transaction went with the session learns of it. Every
// statement of the database layers goes through this path.
namespace korvane::orm {

struct Binding {
    QString placeholder;  // ":name"
    QVariant value;
};
using Bindings = std::vector<Binding>;

// Executes sql with the bindings; onRow is called for every result row. The error is
// invalid on success.
QSqlError execute(QSqlDatabase& db, const QString& sql, const Bindings& bindings,
                  const std::function<void(const QSqlQuery&)>& onRow = {}, int* rowsAffected = nullptr);

// Executes sql with the bindings (each value bound as its text, a null one as NULL) and takes
// every row in libpq's text form, under the connection's lock and with the same reopening and
// retry as execute. The error is invalid on success; rows are then replaced.
QSqlError readText(QSqlDatabase& db, const QString& sql, const Bindings& bindings, TextRows& rows);

// As readText, but the rows are taken as the server sends them (each TextRows holds one) and
// handed to onBatch in order, at most batchRows at a time. A lost session is met as in execute
// only until the first batch was handed over; an error after that ends the read and is returned.
QSqlError readTextInBatches(QSqlDatabase& db, const QString& sql, const Bindings& bindings, std::size_t batchRows,
                            const std::function<void(std::vector<TextRows>&&)>& onBatch);

// Runs a statement that cannot be prepared (SAVEPOINT, BEGIN, ...) under the connection's lock.
QSqlError executeUnprepared(QSqlDatabase& db, const QString& sql);

// Prepares sql on a query of its own (not cached), binds the values in their order, executes
// it and leaves its rows in query, under the connection's lock and with the same reopening and
// retry as execute. The error is invalid on success.
QSqlError executeQuery(QSqlDatabase& db, QSqlQuery& query, const QString& sql, const QVariantList& values = {});
// The same with the values bound by bind (by name, for instance) after every prepare.
QSqlError executeQuery(QSqlDatabase& db, QSqlQuery& query, const QString& sql,
                       const std::function<void(QSqlQuery&)>& bind);

// Opens db when it is closed and again when its session was lost.
QSqlError openConnection(QSqlDatabase& db);

// Drops the prepared statements of a connection; call before the connection is removed.
void releaseStatements(const QSqlDatabase& db);

}  // namespace korvane::orm
