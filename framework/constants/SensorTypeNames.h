#pragma once

#include <QString>

#include "korvane_datastructures_measurement_vex.pb.h"

namespace korvane::constants {

using SensorType = proto::korvane::ds::measurement::vex::SensorType;

// The name of the six named sensor types (pH, Lyr, conductivity, ORP, turbidity, BOD);
// an empty text for every other code.
QString sensorTypeName(int sensorType);

// The code of a sensor-type name, compared exactly; kSensor_Unknown for any other text.
SensorType sensorTypeFromName(const QString& name);

} // namespace korvane::constants
