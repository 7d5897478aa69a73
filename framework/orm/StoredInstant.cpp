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
// and days past the month's end are not), read with its offset, or as UTC without one. Built of
// immutable functions only, so that the planner inlines it into each statement and index instead
// of starting a statement of its own per row; once the pattern matched, no function in it can fail.
// Positions are those of "yyyy-MM-ddThh:mm:ss", then an optional fraction, then the zone.
QString functionBody() {
    const QString year = QStringLiteral("substr($1, 1, 4)::int");
    const QString month = QStringLiteral("substr($1, 6, 2)::int");
    const QString day = QStringLiteral("substr($1, 9, 2)::int");
    const QString daysInMonth =
        QStringLiteral("CASE %2 WHEN 2 THEN CASE WHEN %1 % 4 = 0 AND (%1 % 100 <> 0 OR %1 % 400 = 0) THEN 29 ELSE 28 END "
                       "WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END")
            .arg(year, month);
    // The zone's sign stands 6, 5 or 3 characters from the end ("+hh:mm", "+hhmm", "+hh").
    const auto signAt = [](int fromEnd) {
        return QStringLiteral("substr($1, length($1) - %1, 1) IN ('+', '-')").arg(fromEnd - 1);
    };
    const auto signedMinutes = [](int fromEnd, const QString& minutes) {
        return QStringLiteral("(substr($1, length($1) - %1, 1) || '1')::int * %2").arg(fromEnd - 1).arg(minutes);
    };
    const QString zoneLength = QStringLiteral("CASE WHEN right($1, 1) = 'Z' THEN 1 WHEN %1 THEN 6 WHEN %2 THEN 5 "
                                              "WHEN %3 THEN 3 ELSE 0 END")
                                   .arg(signAt(6), signAt(5), signAt(3));
    const QString offsetMinutes =
        QStringLiteral("CASE WHEN length($1) < 22 OR right($1, 5) IN ('+0000', '00:00') THEN 0 "
                       "WHEN %1 THEN %2 WHEN %3 THEN %4 WHEN %5 THEN %6 ELSE 0 END")
            .arg(signAt(6), signedMinutes(6, "(substr($1, length($1) - 4, 2)::int * 60 + right($1, 2)::int)"),
                 signAt(5), signedMinutes(5, "(substr($1, length($1) - 3, 2)::int * 60 + right($1, 2)::int)"),
                 signAt(3), signedMinutes(3, "right($1, 2)::int * 60"));
    const QString seconds = QStringLiteral("CASE WHEN substr($1, 20, 1) = '.' THEN substr($1, 18, length($1) - 17 - %1)::float8 "
                                           "ELSE substr($1, 18, 2)::float8 END")
                                .arg(zoneLength);
    return QStringLiteral("SELECT CASE WHEN $1 !~ '^(?:%1)$' THEN NULL "
                          "WHEN substr($1, 1, 4) = '0000' OR (%2 > 28 AND %2 > %3) THEN NULL "
                          "ELSE timezone('UTC', make_timestamp(%4, %5, %2, substr($1, 12, 2)::int, substr($1, 15, 2)::int, "
                          "%6) - make_interval(mins => %7)) END")
        .arg(QString::fromLatin1(utils::kStoredTimePattern), day, daysInMonth, year, month, seconds, offsetMinutes);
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
                                        "IMMUTABLE PARALLEL SAFE AS $$%2$$")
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
