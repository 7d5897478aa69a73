#include "orm/StoredInstant.h"

#include "orm/SqlErrorException.h"
#include "utils/DateTimeUtils.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace korvane::orm {

namespace {

const char* const kInstantFunction = "text_instant";

// The body of the function: NULL for a text outside utils::kStoredTimePattern (which holds the
// calendar as well), else the text read with its offset, or as UTC ("Z" added) without one. Such a
// text reads alike under every time zone and date style, and, its fraction bounded, the cast
// cannot fail on it: no row's text stops a statement or an index build over the function. The
// match of the days 01 to 28 comes first, as it costs less and takes most texts; the whole grammar
// decides the rest. In PL/pgSQL: its calls cost less than those of an SQL function the planner
// cannot inline, and a STRICT one with this body it does not inline.
QString functionBody() {
    return QStringLiteral("BEGIN RETURN CASE WHEN $1 ~ '^(?:%1)$' OR $1 ~ '^(?:%2)$' THEN (CASE WHEN "
                          "ltrim(substr($1, 20), '.0123456789') = '' THEN $1 || 'Z' ELSE $1 END)::timestamptz END; END")
        .arg(QString::fromLatin1(utils::kStoredEarlyDayPattern), QString::fromLatin1(utils::kStoredTimePattern));
}

bool failed(const QSqlQuery& query, QString* error) {
    if (error) *error = QString::fromLatin1(kInstantFunction) + ": " + query.lastError().text();
    return false;
}

// The body the database holds now; empty when it holds none.
bool heldBody(QSqlQuery& query, QString* body, QString* error) {
    query.prepare(QStringLiteral("SELECT prosrc FROM pg_proc WHERE oid = to_regprocedure(?)"));
    query.addBindValue(QString::fromLatin1(kInstantFunction) + "(text)");
    if (!query.exec()) return failed(query, error);
    *body = query.next() ? query.value(0).toString() : QString();
    return true;
}

// The qualified names of the indexes whose expression calls the function.
bool dependentIndexes(QSqlQuery& query, QStringList* names, QString* error) {
    query.prepare(QStringLiteral(
        "SELECT DISTINCT format('%I.%I', n.nspname, c.relname) FROM pg_depend d "
        "JOIN pg_class c ON c.oid = d.objid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_proc'::regclass "
        "AND d.refobjid = to_regprocedure(?) AND c.relkind = 'i'"));
    query.addBindValue(QString::fromLatin1(kInstantFunction) + "(text)");
    if (!query.exec()) return failed(query, error);
    while (query.next()) names->append(query.value(0).toString());
    return true;
}

bool replaceAndReindex(QSqlDatabase& db, const QString& body, QString* error) {
    QSqlQuery query(db);
    QStringList indexes;
    if (!dependentIndexes(query, &indexes, error)) return false;
    // Function and indexes change together, or neither does.
    if (!db.transaction()) {
        if (error) *error = QString::fromLatin1(kInstantFunction) + ": " + db.lastError().text();
        return false;
    }
    bool ok = query.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1(text) RETURNS timestamptz LANGUAGE plpgsql "
                                        "IMMUTABLE STRICT PARALLEL SAFE AS $$%2$$")
                             .arg(QString::fromLatin1(kInstantFunction), body));
    // The names come from the catalogue, quoted there.
    for (int i = 0; ok && i < indexes.size(); ++i) ok = query.exec("REINDEX INDEX " + indexes[i]);
    if (ok && db.commit()) return true;
    if (error) *error = QString::fromLatin1(kInstantFunction) + ": " + query.lastError().text();
    db.rollback();
    return false;
}

}  // namespace

QString instantOf(const QString& text) { return QString::fromLatin1(kInstantFunction) + "(" + text + ")"; }

bool ensureInstantFunction(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    const QString body = functionBody();
    QString held;
    if (!heldBody(query, &held, error)) return false;
    return held == body || replaceAndReindex(db, body, error);
}

QString instantBound(const std::string& text) {
    const QString bound = QString::fromStdString(text);
    if (bound.isEmpty() || utils::storedTimeInstant(bound).isValid()) return bound;
    throw SqlErrorException(
        QSqlError(QString(), "Invalid datetime: " + bound, QSqlError::StatementError));
}

}  // namespace korvane::orm
