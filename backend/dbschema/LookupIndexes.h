#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "orm/StoredInstant.h"

namespace korvane::tessaro::dblayer {

// One index a look-up needs: the table and its column (an item's versions, a result's
// device, a join table's side, a user's log-in events, and every column that refers to another
// table, so that deleting a referenced row checks an index instead of the whole table).
struct LookupIndex {
    const char* table;
    const char* column;
    // The column is a time text, indexed as the instant it names (see instantOf).
    bool instant = false;
};

const std::vector<LookupIndex>& lookupIndexes();

// The index's name: "ix_" + table + "_" + column (+ "_instant"), lower case (PostgreSQL folds
// unquoted names), cut to PostgreSQL's 63 characters.
QString lookupIndexName(const LookupIndex& index);

// SQL reading a stored time text as an instant; an empty text is no instant. Statements that
// filter or order by it match the instant indexes.
using korvane::orm::instantOf;

// The indexed expression of the index: its column, or the column read as an instant.
QString indexedExpression(const LookupIndex& index);

// Makes the instant function (orm::ensureInstantFunction), then creates every missing look-up index of the tables the database holds on an open connection,
// one statement each ("CREATE INDEX IF NOT EXISTS"); a schema of any version gains them without a version of
// its own, so dumps and imports keep their schema version. False, with the database's text in
// `error`, when a statement fails.
bool ensureLookupIndexes(QSqlDatabase& db, QString* error = nullptr);

}  // namespace korvane::tessaro::dblayer
