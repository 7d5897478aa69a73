#pragma once

#include <QString>

// The option identifiers of the sensor settings views and the digital sensor's own texts for
// them. Each translation compares exactly and returns an unmatched text unchanged.
namespace korvane::frontend::sensors {

// Temperature compensation: "LINEAR", "NON_LINEAR", "NONE" and "Linear", "Non-linear", "None".
QString temperatureCompensationToSensor(const QString& id);
QString temperatureCompensationToId(const QString& sensorValue);

// Salinity adjustment: "OFF", "MAN", "AUTO" and "off", "man", "auto".
QString salinityAdjustToSensor(const QString& id);
QString salinityAdjustToId(const QString& sensorValue);

}  // namespace korvane::frontend::sensors
