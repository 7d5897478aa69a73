#pragma once

#include <QString>

namespace korvane::sensor {

// A sensor type's colours, each "#" and six upper-case hexadecimal digits: the pale fill of tiles
// and settings pages, the strong line of chart series.
struct SensorTypeColorPair {
    QString fill;
    QString line;
};

// The pair of a sensor type without one of its own. File-local: only the colour table's source
// file includes this header.
const SensorTypeColorPair DEFAULT_SENSOR_TYPE_COLORS = {QStringLiteral("#FFFFFF"), QStringLiteral("#80C0FF")};

}  // namespace korvane::sensor
