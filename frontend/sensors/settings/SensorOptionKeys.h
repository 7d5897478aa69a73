#pragma once

#include <QString>

// The option identifiers of the sensor settings views and the digital sensor's own texts for
// them. Each translation compares exactly and returns an unmatched text unchanged.
namespace korvane::frontend::sensors {

// The interface's identifiers of the options.
inline const QString TEMPERATURE_COM_ID_LINEAR = QStringLiteral("LINEAR");
inline const QString TEMPERATURE_COM_ID_NON_LINEAR = QStringLiteral("NON_LINEAR");
inline const QString TEMPERATURE_COM_ID_NONE = QStringLiteral("NONE");
inline const QString SALINITY_ADJUST_ID_OFF = QStringLiteral("OFF");
inline const QString SALINITY_ADJUST_ID_MAN = QStringLiteral("MAN");
inline const QString SALINITY_ADJUST_ID_AUTO = QStringLiteral("AUTO");

// Temperature compensation: "LINEAR", "NON_LINEAR", "NONE" and "Linear", "Non-linear", "None".
QString temperatureCompensationToSensor(const QString& id);
QString temperatureCompensationToId(const QString& sensorValue);
// The shown text of a temperature compensation identifier, in the interface's language; an
// unknown identifier is returned unchanged.
QString temperatureCompensationText(const QString& id);

// Salinity adjustment: "OFF", "MAN", "AUTO" and "off", "man", "auto".
QString salinityAdjustToSensor(const QString& id);
QString salinityAdjustToId(const QString& sensorValue);

}  // namespace korvane::frontend::sensors
