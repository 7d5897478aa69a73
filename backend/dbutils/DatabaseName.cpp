/*
 * Restricts database names to lowercase letters, digits and underscores, at most 63 characters, so
 * quoting needs no escaping.
 */
#include "dbutils/DatabaseName.h"

#include <QRegularExpression>

namespace korvane::dbutils {

bool isValidDatabaseName(const QString& name) {
    static const QRegularExpression pattern("\\A[a-z_][a-z0-9_]{0,62}\\z");
    return pattern.match(name).hasMatch();
}

QString quotedDatabaseName(const QString& name) { return '"' + name + '"'; }

}  // namespace korvane::dbutils
