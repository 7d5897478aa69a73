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

// The body of the function: a text of utils::kStoredTimePattern on a day the calendar has (year 0
// and days past the month's end are not), read with its offset, or as UTC without one. The casts
// read such a text alike under every time zone and date style, and none of them can fail on it.
QString functionBody() {
    const QString year = QStringLiteral("substr($1, 1, 4)::int");
    const QString month = QStringLiteral("substr($1, 6, 2)::int");
    const QString daysInMonth =
        QStringLiteral("CASE %2 WHEN 2 THEN CASE WHEN %1 % 4 = 0 AND (%1 % 100 <> 0 OR %1 % 400 = 0) THEN 29 ELSE 28 END "
                       "WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END")
            .arg(year, month);
    return QStringLiteral("SELECT CASE WHEN $1 !~ '^(?:%1)$' THEN NULL "
                          "WHEN substr($1, 1, 4) = '0000' OR substr($1, 9, 2)::int > %2 THEN NULL "
                          "WHEN translate(substr($1, 20), '.0123456789', '') = '' THEN $1::timestamp AT TIME ZONE 'UTC' "
                          "ELSE $1::timestamptz END")
        .arg(QString::fromLatin1(utils::kStoredTimePattern), daysInMonth);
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
    bool ok = query.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1(text) RETURNS timestamptz LANGUAGE sql "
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
