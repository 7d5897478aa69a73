#include "constants/SensorTypeNames.h"

#include "constants/MeasuredQuantities.h"

#include <utility>

namespace korvane::constants {

namespace {

namespace vex = proto::korvane::ds::measurement::vex;

const std::pair<SensorType, const QString&> SENSOR_TYPE_NAMES[] = {
    {vex::kSensor_Ph, SENSOR_TYPE_NAME_PH},
    {vex::kSensor_Lyr, SENSOR_TYPE_NAME_LYR_OXYGEN},
    {vex::kSensor_Conductivity, SENSOR_TYPE_NAME_CONDUCTIVITY},
    {vex::kSensor_Orp, SENSOR_TYPE_NAME_ORP},
    {vex::kSensor_Turbidity, SENSOR_TYPE_NAME_TURBIDITY},
    {vex::kSensor_Bod, SENSOR_TYPE_NAME_RALVIX_OXYGEN},
};

} // namespace

QString sensorTypeName(int sensorType)
{
    for (const auto& [type, name] : SENSOR_TYPE_NAMES) {
        if (type == sensorType) {
            return name;
        }
    }
    return {};
}

SensorType sensorTypeFromName(const QString& name)
{
    for (const auto& [type, typeName] : SENSOR_TYPE_NAMES) {
        if (typeName == name) {
            return type;
        }
    }
    return vex::kSensor_Unknown;
}

} // namespace korvane::constants
