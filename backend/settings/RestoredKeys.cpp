/*
 * Compares the constraints and NOT NULL columns of two PostgreSQL databases through their
 * catalogs, with the live one as the measure. Each catalog is loaded into a set first, and the
 * verdict then looks up each live entry among the restored ones, stopping at the first that is
 * missing. For a missing primary or unique key the restored rows are also probed, so that the
 * refusal can say whether the data itself breaks the key.
 */
#include "settings/RestoredKeys.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <set>
#include <tuple>

namespace korvane::applicationsettings {

namespace {

// A table's key: its kind (p, u or f), its definition as the database writes it, its columns.
struct Key {
    QString table;
    QString kind;
    QString definition;
    QStringList columns;
    // Leaves the columns out, since the definition already spells them. The constraint's name is
    // not part of a key at all, so the same key under another name still matches.
    bool operator<(const Key& other) const {
        return std::tie(table, kind, definition) < std::tie(other.table, other.kind, other.definition);
    }
};

// WITH ORDINALITY keeps the columns in the order the key lists them, which conkey holds as bare
// column numbers.
const char* const KEYS_SQL =
    "SELECT c.relname, con.contype, pg_get_constraintdef(con.oid), "
    "ARRAY(SELECT a.attname FROM unnest(con.conkey) WITH ORDINALITY k(n, i) "
    "JOIN pg_attribute a ON a.attrelid = con.conrelid AND a.attnum = k.n ORDER BY k.i)::text "
    "FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid "
    "JOIN pg_namespace ns ON ns.oid = c.relnamespace "
    "WHERE ns.nspname = 'public' AND con.contype IN ('p', 'u', 'f')";
const char* const NOT_NULL_SQL =
    "SELECT table_name, column_name FROM information_schema.columns "
    "WHERE table_schema = 'public' AND is_nullable = 'NO'";
const char* const TABLES_SQL =
    "SELECT c.relname FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace "
    "WHERE ns.nspname = 'public' AND c.relkind = 'r'";

// Nothing means the query failed; an empty set means a database without keys. The caller has to
// tell these apart.
std::optional<std::set<Key>> keysOf(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(KEYS_SQL)) return std::nullopt;
    std::set<Key> keys;
    while (q.next()) {
        QString columns = q.value(3).toString();
        // The array arrives as text in braces: "{id,version}" has 12 characters, so the 10 from
        // index 1 give "id,version", which splits into two columns.
        columns = columns.mid(1, columns.size() - 2);
        keys.insert({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     columns.split(',', Qt::SkipEmptyParts)});
    }
    return keys;
}

std::optional<std::set<std::pair<QString, QString>>> pairsOf(QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) return std::nullopt;
    std::set<std::pair<QString, QString>> pairs;
    while (q.next()) pairs.emplace(q.value(0).toString(), q.value(1).toString());
    return pairs;
}

std::optional<std::set<QString>> tablesOf(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(TABLES_SQL)) return std::nullopt;
    std::set<QString> tables;
    while (q.next()) tables.insert(q.value(0).toString());
    return tables;
}

// Catalog names come in their exact case, and PostgreSQL folds an unquoted name to lower case, so
// names are quoted before they go into a statement.
QString identifier(QSqlDatabase& db, const QString& name) {
    return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

// Whether rows of the restored table share or leave empty the key's columns; nothing when that
// cannot be read.
std::optional<bool> rowsBreak(QSqlDatabase& restored, const Key& key) {
    QStringList columns;
    for (const QString& column : key.columns) columns << identifier(restored, column);
    const QString table = identifier(restored, key.table);
    // For columns a and b, %2 becomes "a", "b" and %3 becomes "a" IS NULL OR "b" IS NULL; the last
    // IS NULL is appended because join only writes between items. Passing the three values to one
    // arg() call keeps a percent sign in a name from being taken for a placeholder.
    const QString sql = QString("SELECT EXISTS (SELECT 1 FROM %1 GROUP BY %2 HAVING count(*) > 1) OR "
                                "EXISTS (SELECT 1 FROM %1 WHERE %3)")
                            .arg(table, columns.join(", "), columns.join(" IS NULL OR ") + " IS NULL");
    QSqlQuery q(restored);
    if (!q.exec(sql) || !q.next()) return std::nullopt;
    return q.value(0).toBool();
}

std::string missingKeyText(QSqlDatabase& restored, const Key& key, bool* readable) {
    const QString columns = key.columns.join(", ");
    // Rows may rightly repeat a foreign key's value, so the row probe is left to primary and
    // unique keys.
    if (key.kind != "f") {
        const std::optional<bool> broken = rowsBreak(restored, key);
        // When the probe fails, the caller's verdict turns unreadable although the text below is
        // still returned, so a verdict can carry a refusal and `readable` false together.
        if (!broken) *readable = false;
        if (broken.value_or(false))
            return QString("The export's table %1 holds rows that share or lack %2, so it cannot be imported.")
                .arg(key.table, columns)
                .toStdString();
    }
    return QString("The export's table %1 lacks its key on %2, so it cannot be imported.")
        .arg(key.table, columns)
        .toStdString();
}

}  // namespace

RestoredKeysVerdict restoredKeysVerdict(QSqlDatabase& live, QSqlDatabase& restored) {
    RestoredKeysVerdict verdict;
    const auto liveKeys = keysOf(live);
    const auto restoredKeys = keysOf(restored);
    const auto liveNotNull = pairsOf(live, NOT_NULL_SQL);
    const auto restoredNotNull = pairsOf(restored, NOT_NULL_SQL);
    const auto restoredTables = tablesOf(restored);
    if (!liveKeys || !restoredKeys || !liveNotNull || !restoredNotNull || !restoredTables) return verdict;
    verdict.readable = true;
    for (const Key& key : *liveKeys) {
        // The definition text has to match exactly: a live PRIMARY KEY (id) is not met by a
        // restored PRIMARY KEY (id, version). Keys that only the restored database holds are not
        // looked at.
        if (!restoredTables->count(key.table) || restoredKeys->count(key)) continue;
        verdict.refusal = missingKeyText(restored, key, &verdict.readable);
        return verdict;
    }
    for (const auto& [table, column] : *liveNotNull) {
        if (!restoredTables->count(table) || restoredNotNull->count({table, column})) continue;
        verdict.refusal = QString("The export's table %1 lets rows lack %2, so it cannot be imported.")
                              .arg(table, column)
                              .toStdString();
        return verdict;
    }
    return verdict;
}

}  // namespace korvane::applicationsettings
