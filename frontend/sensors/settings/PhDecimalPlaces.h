#pragma once

#include <QString>

class SensorSettingsSerivceClient;

namespace korvane::frontend::sensors {

// The pH decimal places stored for a sensor; 2 when the settings cannot be read or hold none.
// A failed read is written as a critical line naming caller (its Q_FUNC_INFO).
int currentSensorPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid, const char* caller);

}  // namespace korvane::frontend::sensors
