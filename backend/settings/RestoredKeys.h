#pragma once

#include <QSqlDatabase>

#include <optional>
#include <string>

namespace korvane::applicationsettings {

// Whether a restored database holds the keys the live database's schema gives every table both
// hold: each primary key, unique key and foreign key of the live table, and each column it never
// leaves empty. A table the restored database does not hold yet is made by the schema steps.
// Any thread, on connections the caller owns.
struct RestoredKeysVerdict {
    bool readable = false;  // false: the catalogs could not be read
    std::string refusal;    // empty: every key is held
};
RestoredKeysVerdict restoredKeysVerdict(QSqlDatabase& live, QSqlDatabase& restored);

}  // namespace korvane::applicationsettings
