#pragma once

#include <QString>

class SensorSettingsSerivceClient;

namespace korvane::frontend::sensors {

// The pH decimal places stored for a sensor; 2 when the settings cannot be read or hold none.
int currentSensorPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid);

}  // namespace korvane::frontend::sensors
