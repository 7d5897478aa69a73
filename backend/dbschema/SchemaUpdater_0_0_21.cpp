/*
 * Gives two existing log tables a numbered append position. It first ensures the SQL function for
 * instants, then builds the same group of statements for each table with its own sort order, and
 * runs them in turn until one fails.
 */
#include "dbschema/SchemaUpdater_0_0_21.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "logging/Logger.h"
#include "orm/StoredInstant.h"

namespace korvane::tessaro::dblayer {

namespace {
// The statements giving `table` an append position filled from its own sequence, the stored
// rows numbered by `order`.
QStringList appendPosition(const QString& table, const QString& order) {
    const QString sequence = table + "_append_seq";
    // The column starts out nullable because stored rows have no number yet; NOT NULL and the
    // unique index follow once they are filled. With false as its last argument, setval makes the
    // next nextval return exactly the given number: after five stored rows it is set to 6 and the
    // next row gets 6, while an empty table starts at 1.
    return {
        "ALTER TABLE " + table + " ADD COLUMN append_seq BIGINT",
        "CREATE SEQUENCE " + sequence + " OWNED BY " + table + ".append_seq",
        "UPDATE " + table + " AS t SET append_seq = o.n FROM (SELECT ctid AS row_id, row_number() OVER (ORDER BY " +
            order + ") AS n FROM " + table + ") AS o WHERE t.ctid = o.row_id",
        "SELECT setval('" + sequence + "', COALESCE(MAX(append_seq), 0) + 1, false) FROM " + table,
        "ALTER TABLE " + table + " ALTER COLUMN append_seq SET DEFAULT nextval('" + sequence +
            "'), ALTER COLUMN append_seq SET NOT NULL",
        "CREATE UNIQUE INDEX " + table + "_append_seq_idx ON " + table + " (append_seq)",
    };
}
}  // namespace

bool SchemaUpdater_0_0_21::update(QSqlDatabase& connection) {
    logging::logDebug() << "Updating database to version " << version().toString().toStdString() << "...";
    QString error;
    // Must come before the statements, whose sort orders are built with instantOf.
    if (!orm::ensureInstantFunction(connection, &error)) {
        logging::logCritical() << "SchemaUpdater_0_0_21: " << error.toStdString();
        return false;
    }
    // Rows without an instant get the lowest numbers, and equal instants fall back to physical
    // order.
    QStringList statements =
        appendPosition("t_user_auth_logs", orm::instantOf("ts_at") + " NULLS FIRST, ctid");
    // Here rows without an instant are numbered last, and the id settles ties.
    statements += appendPosition("t_MeasurementLogRecord", orm::instantOf("edited_at_ts") +
                                                               " NULLS LAST, MeasurementLogRecord_id");
    QSqlQuery query(connection);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            logging::logCritical() << "SchemaUpdater_0_0_21: " << query.lastError().text().toStdString();
            return false;
        }
    }
    return true;
}

}  // namespace korvane::tessaro::dblayer
