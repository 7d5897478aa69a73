#include "orm/Dao.h"

namespace korvane::orm {

QSqlDatabase& resolve(QSqlDatabase* db, std::optional<QSqlDatabase>& fallback) {
    if (db) return *db;
    fallback = QSqlDatabase::database();
    return *fallback;
}

QSqlError noDataError(const QString& table) {
    return QSqlError("", "no data: no row of " + table + " has the requested id", QSqlError::UnknownError);
}

QSqlError unknownNameError(const QString& what, const QString& name, const QString& table) {
    return QSqlError("", QString("unknown %1 '%2' of %3").arg(what, name, table), QSqlError::StatementError);
}

QSqlError executeWrite(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    Bindings b;
    for (int i = 0; i < values.size(); ++i) b.push_back({QString(":orm_%1").arg(i), values[i]});
    return execute(db, sql, b);
}

// Join rows come back in the order they were written. The join tables keep no position, so
// the order is their row position (ctid): the rows of one list are written one after another
// in one write scope and never updated, which keeps them in that order.
QSqlError selectLinks(QSqlDatabase& db, const QString& joinTable, const QString& ownColumn, const QString& otherColumn,
                      const QVariantList& keys, std::vector<std::pair<QString, QString>>& links) {
    if (keys.isEmpty()) return QSqlError();
    QStringList holders;
    Bindings b;
    for (int i = 0; i < keys.size(); ++i) {
        holders << QString(":orm_k%1").arg(i);
        b.push_back({holders.back(), keys[i]});
    }
    return execute(db,
                   "SELECT " + ownColumn + ", " + otherColumn + " FROM " + joinTable + " WHERE " + ownColumn + " IN (" +
                       holders.join(", ") + ") ORDER BY ctid",
                   b, [&](const QSqlQuery& q) { links.emplace_back(q.value(0).toString(), q.value(1).toString()); });
}

QSqlError call_query(SqlQuery& query, QSqlDatabase* db) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    QStringList columns;
    std::vector<QVariantList> rows;
    QSqlError e = execute(c, query.text(QString()), query.bindings(), [&](const QSqlQuery& q) {
        const QSqlRecord record = q.record();
        if (columns.isEmpty()) {
            for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
        }
        QVariantList values;
        for (int i = 0; i < record.count(); ++i) values << q.value(i);
        rows.push_back(values);
    });
    query.setResult(columns, rows);
    return e;
}

}  // namespace korvane::orm
