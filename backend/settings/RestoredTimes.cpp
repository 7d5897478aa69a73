/*
 * Looks in the audit trail and the result tables of a restored database for a time outside the
 * range that lists show. The instant function is set up first, then the columns are checked in
 * turn until one holds such a time or cannot be read. Only the two endings that reach a finding
 * set `readable`; a failed setup or query leaves it false.
 */
#include "settings/RestoredTimes.h"

#include "logging/Logger.h"
#include "orm/StoredInstant.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace korvane::applicationsettings {

namespace {

struct TimeColumn {
    const char* table;
    const char* column;
    const char* refusal;
};

// The order decides which refusal is given when several columns fail: the trail's text comes
// before the results' text.
const TimeColumn TIME_COLUMNS[] = {
    {"t_audit_trail", "ts_at", TRAIL_TIMES_UNREADABLE_REFUSAL_TEXT},
    {"t_MeasurementResults", "created_at_ts", RESULT_TIMES_UNREADABLE_REFUSAL_TEXT},
    {"t_MeasurementResults_version", "edited_at_ts", RESULT_TIMES_UNREADABLE_REFUSAL_TEXT},
    {"t_CalibrationResults", "created_at_ts", RESULT_TIMES_UNREADABLE_REFUSAL_TEXT},
    {"t_CalibrationResults_version", "edited_at_ts", RESULT_TIMES_UNREADABLE_REFUSAL_TEXT},
};

// Whether the table holds a row whose time no list shows; nothing when that cannot be read.
std::optional<bool> holdsUnshownTime(QSqlDatabase& db, const TimeColumn& time) {
    QSqlQuery q(db);
    // Asked first because selecting from a table that does not exist would fail and make the whole
    // verdict unreadable.
    q.prepare("SELECT to_regclass(?) IS NOT NULL");
    q.addBindValue(QString::fromLatin1(time.table));
    if (!q.exec() || !q.next()) return std::nullopt;
    if (!q.value(0).toBool()) return false;
    const QString instant = orm::instantOf(time.column);
    // The lower bound is included and the upper one is not: 9999-12-31T23:59:59Z passes,
    // 10000-01-01T00:00:00Z is reported. A NULL instant is tested separately, as comparisons with
    // NULL are not true.
    const QString sql = QString("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL OR %2 < "
                                "'0001-01-01T00:00:00Z'::timestamptz OR %2 >= '10000-01-01T00:00:00Z'::timestamptz)")
                            .arg(QString::fromLatin1(time.table), instant);
    if (!q.exec(sql) || !q.next()) return std::nullopt;
    return q.value(0).toBool();
}

}  // namespace

RestoredTimesVerdict restoredTimesVerdict(QSqlDatabase& restored) {
    RestoredTimesVerdict verdict;
    QString error;
    if (!orm::ensureInstantFunction(restored, &error)) {
        logging::logError() << "RestoredTimes: " << error.toStdString();
        return verdict;
    }
    for (const TimeColumn& time : TIME_COLUMNS) {
        const std::optional<bool> unshown = holdsUnshownTime(restored, time);
        if (!unshown) return verdict;
        if (*unshown) {
            logging::logError() << "RestoredTimes: " << time.table << "." << time.column << " holds a time no list shows";
            // The check itself worked, so the verdict is readable and the refusal carries the
            // finding.
            verdict.readable = true;
            verdict.refusal = time.refusal;
            return verdict;
        }
    }
    verdict.readable = true;
    return verdict;
}

}  // namespace korvane::applicationsettings
