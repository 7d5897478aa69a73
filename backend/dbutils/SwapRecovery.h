#pragma once

#include <QString>

#include "dbcore/IDBProvider.h"

namespace korvane::dbutils {

// The names a restore swaps through: the restored database is filled under temporaryName, the
// live one waits under oldName while the restored one takes the live name.
QString temporaryName(const QString& live);
QString oldName(const QString& live);

// Repairs a swap that stopped between its two renames (the live name missing, the previous
// data under oldName): the restored database takes the live name when its restore was marked
// complete, otherwise the previous one is put back. Nothing is ever dropped while the live
// name is missing. False only when a repair was needed and failed.
bool recoverInterruptedSwap(IDBProvider& provider, const QString& live);

}  // namespace korvane::dbutils
