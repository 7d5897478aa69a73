#pragma once

#include <QString>

#include <optional>

class SensorSettingsSerivceClient;

namespace korvane::frontend::sensors {

// The pH decimal places stored for a sensor (2 when the settings hold none or the backend refuses
// the read); nothing when the backend did not answer. A failed or refused read is written as a
// critical line naming caller (its Q_FUNC_INFO).
std::optional<int> readPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid,
                                       const char* caller);

// As readPhDecimalPlaces, with 2 for a failed read.
int currentSensorPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid, const char* caller);

}  // namespace korvane::frontend::sensors
