/*
 * Looks up a sensor type's fill and line colours in a hash built once, on the first call, and
 * falls back to the shared default pair.
 */
#include "frontend/sensors/SensorTypeColors.h"

#include "frontend/sensors/SensorTypeColorFallback.h"

#include "frontend/constants/TlVar.h"

#include <QHash>

namespace korvane::sensor {

const SensorTypeColorPair& SensorTypeColors::colorEntry(const QString& sensorType) {
    using namespace korvane::frontend::constants::TlVar;
    static const QHash<QString, SensorTypeColorPair> table{
        {SENSOR_TYPE_PH, {QStringLiteral("#F7EFC9"), QStringLiteral("#EFDF94")}},
        {SENSOR_TYPE_ORP, {QStringLiteral("#F7EFC9"), QStringLiteral("#EFDF94")}},
        {SENSOR_TYPE_CONDUCTIVITY, {QStringLiteral("#EBFDD9"), QStringLiteral("#AEF566")}},
        {SENSOR_TYPE_LYR, {QStringLiteral("#C7EFFC"), QStringLiteral("#1FC0F2")}},
        {SENSOR_TYPE_RALVIX, {QStringLiteral("#C7EFFC"), QStringLiteral("#1FC0F2")}},
        {SENSOR_TYPE_TURBIDITY, {QStringLiteral("#EDCCAB"), QStringLiteral("#BE8C52")}},
    };
    const auto found = table.constFind(sensorType);
    // Both branches are lvalues of the same const type, so the reference returned names a lasting
    // object, not a temporary; the table is never changed once built.
    return found == table.constEnd() ? DEFAULT_SENSOR_TYPE_COLORS : found.value();
}

}  // namespace korvane::sensor
