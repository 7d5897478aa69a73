#pragma once

#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace korvane::dbutils {

// What a restored database must hold before it replaces the live one. It is given an open
// connection to the live and to the restored database (null where one could not be opened), may
// amend the restored one, and answers whether that may go live; false stops the restore and leaves
// the live database as it was. It runs on the restore's thread; both connections end when it returns.
using RestoreRule = std::function<bool(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored)>;

// Told that a restored database the rule let through did not replace the live one after all (a
// later step failed while it still stood under its own name), with an open connection to the live
// database (null where none opens). It runs on the restore's thread; the connection ends when it returns.
using RestoreFailure = std::function<void(std::unique_ptr<QSqlDatabase> live)>;

}  // namespace korvane::dbutils
