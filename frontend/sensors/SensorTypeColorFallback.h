#pragma once

#include "frontend/sensors/SensorTypeColors.h"

namespace korvane::sensor {

// The pair of a sensor type without one of its own. File-local: only the colour table's source
// file includes this header.
const SensorTypeColorPair DEFAULT_SENSOR_TYPE_COLORS = {QStringLiteral("#FFFFFF"), QStringLiteral("#80C0FF")};

}  // namespace korvane::sensor
