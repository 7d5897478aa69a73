#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace korvane::tessaro::dblayer {

// One index a look-up needs: the table and its column (an item's versions, a result's
// device, a join table's side, a user's log-in events, and every column that refers to another
// table, so that deleting a referenced row checks an index instead of the whole table).
struct LookupIndex {
    const char* table;
    const char* column;
};

const std::vector<LookupIndex>& lookupIndexes();

// The index's name: "ix_" + table + "_" + column, lower case (PostgreSQL folds unquoted names),
// cut to PostgreSQL's 63 characters.
QString lookupIndexName(const LookupIndex& index);

// Creates every missing look-up index of the tables the database holds on an open connection,
// one statement each ("CREATE INDEX IF NOT EXISTS"); a schema of any version gains them without a version of
// its own, so dumps and imports keep their schema version. False, with the database's text in
// `error`, when a statement fails.
bool ensureLookupIndexes(QSqlDatabase& db, QString* error = nullptr);

}  // namespace korvane::tessaro::dblayer
