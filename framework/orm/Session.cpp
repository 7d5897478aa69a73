#include "orm/Session.h"

#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <libpq-fe.h>
#include <poll.h>

namespace korvane::orm {

PGconn* libpqConnectionOf(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "PGconn*") != 0) return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

SessionState sessionState(const QSqlDatabase& db) {
    PGconn* connection = libpqConnectionOf(db);
    if (!connection) return SessionState::Closed;
    if (PQstatus(connection) != CONNECTION_OK) return SessionState::Lost;
    switch (PQtransactionStatus(connection)) {
        case PQTRANS_INTRANS:
            return SessionState::InTransaction;
        case PQTRANS_INERROR:
            return SessionState::Aborted;
        case PQTRANS_UNKNOWN:
            return SessionState::Lost;
        case PQTRANS_ACTIVE:
            return SessionState::Busy;
        default:
            return SessionState::Idle;
    }
}

void takeUnsolicitedInput(const QSqlDatabase& db) {
    PGconn* connection = libpqConnectionOf(db);
    if (!connection || sessionState(db) == SessionState::Busy) return;
    // The notice and the end may come in separate reads; a live server sends nothing here.
    for (int read = 0; read < 8 && PQstatus(connection) == CONNECTION_OK; ++read) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (::poll(&socket, 1, 0) <= 0) return;
        if (!PQconsumeInput(connection)) return;
    }
}

}  // namespace korvane::orm
