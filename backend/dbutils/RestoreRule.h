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

}  // namespace korvane::dbutils
