#pragma once

#include <QSqlDatabase>

struct pg_conn;  // libpq's PGconn

// What libpq reports about the session behind a QPSQL connection. The server tells libpq its
// transaction state with every reply, so this is the state of the session itself, whoever
// opened the transaction (QSqlDatabase::transaction(), a plain "BEGIN" or the mapper).
namespace korvane::orm {

enum class SessionState {
    Closed,         // not open, or not a PostgreSQL connection
    Idle,           // open, no transaction
    InTransaction,  // inside a transaction block
    Aborted,        // inside a transaction block that failed; only ROLLBACK helps
    Lost,           // the server ended the session or the link broke
    Busy,           // the results of a forward-only query are not read to their end yet
};

SessionState sessionState(const QSqlDatabase& db);

// Takes in what the server sent while no statement ran on an open connection (not Busy): the
// notice of a server that ended the session, then its end, after which libpq reports the
// connection bad without a statement sent into the ended session. Does not wait.
void takeUnsolicitedInput(const QSqlDatabase& db);

// The libpq connection behind an open QPSQL connection, else null.
pg_conn* libpqConnectionOf(const QSqlDatabase& db);

}  // namespace korvane::orm
