#include "constants/SensorTypeNames.h"

#include "constants/MeasuredQuantities.h"

namespace korvane::constants {

namespace {

// The kinds the backend measures have a name here (pH ... BOD); the others none.
bool isNamed(const SensorKindRow& row) { return row.kindCode != 0 && row.typeCode != kSensorTypeInitializing; }

} // namespace

QString sensorTypeName(int sensorType)
{
    const auto& row = sensorKindRowOfType(sensorType);
    return isNamed(row) ? sensorKindTypeName(row.typeCode) : QString();
}

SensorType sensorTypeFromName(const QString& name)
{
    const auto& row = sensorKindRowOfName(name.toStdString());
    return static_cast<SensorType>(isNamed(row) ? row.typeCode : kSensorTypeUnknown);
}

} // namespace korvane::constants
