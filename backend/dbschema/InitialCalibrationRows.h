#pragma once

#include <QSqlDatabase>

namespace korvane::tessaro::dblayer {

// The calibration records created with the database, written on the first step's update
// connection. Each throws std::runtime_error with the failed row's text.

// The predefined pH buffers, buffer sets and the two default pH calibration settings.
void writePredefinedPhRows(const QSqlDatabase& updateConnection);

}  // namespace korvane::tessaro::dblayer
