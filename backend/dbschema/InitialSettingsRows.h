#pragma once

#include <QSqlDatabase>

namespace korvane::tessaro::dblayer {

// The nine settings records created with the database, written on the first step's update
// connection. Throws std::runtime_error with the failed row's text.
void writeInitialSettingsRows(const QSqlDatabase& updateConnection);

}  // namespace korvane::tessaro::dblayer
