#pragma once

#include <QSqlDatabase>

namespace korvane::tessaro::dblayer {

// The calibration records created with the database, written on the first step's update
// connection so that they commit with its version. Each throws std::runtime_error with the
// failed row's text.

// The predefined pH buffers, buffer sets and the two default pH calibration settings.
void writePredefinedPhRows(const QSqlDatabase& updateConnection);
// The default oxygen calibration setting, through the column set of this schema version.
void writeDefaultO2CalibrationRow(const QSqlDatabase& updateConnection);
// The default known device with its settings, then the default calibration result.
void writeDefaultDeviceRows(const QSqlDatabase& updateConnection);

}  // namespace korvane::tessaro::dblayer
