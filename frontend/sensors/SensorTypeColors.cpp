#include "frontend/sensors/SensorTypeColors.h"

#include "frontend/sensors/SensorTypeColorFallback.h"

#include "constants/MeasuredQuantities.h"

#include <QHash>

namespace korvane::sensor {

const SensorTypeColorPair& SensorTypeColors::colorEntry(const QString& sensorType) {
    using namespace korvane::constants;
    static const QHash<QString, SensorTypeColorPair> table{
        {SENSOR_TYPE_NAME_PH, {QStringLiteral("#F7EFC9"), QStringLiteral("#EFDF94")}},
        {SENSOR_TYPE_NAME_ORP, {QStringLiteral("#F7EFC9"), QStringLiteral("#EFDF94")}},
        {SENSOR_TYPE_NAME_CONDUCTIVITY, {QStringLiteral("#EBFDD9"), QStringLiteral("#AEF566")}},
        {SENSOR_TYPE_NAME_LYR_OXYGEN, {QStringLiteral("#C7EFFC"), QStringLiteral("#1FC0F2")}},
        {SENSOR_TYPE_NAME_RALVIX_OXYGEN, {QStringLiteral("#C7EFFC"), QStringLiteral("#1FC0F2")}},
        {SENSOR_TYPE_NAME_TURBIDITY, {QStringLiteral("#EDCCAB"), QStringLiteral("#BE8C52")}},
    };
    const auto found = table.constFind(sensorType);
    return found == table.constEnd() ? DEFAULT_SENSOR_TYPE_COLORS : found.value();
}

}  // namespace korvane::sensor
