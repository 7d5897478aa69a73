#pragma once

#include <QString>

namespace korvane::dbutils {

// Database names the provider accepts: [a-z_][a-z0-9_]{0,62}.
bool isValidDatabaseName(const QString& name);
// The name as a quoted SQL identifier; only for names that passed isValidDatabaseName.
QString quotedDatabaseName(const QString& name);

}  // namespace korvane::dbutils
