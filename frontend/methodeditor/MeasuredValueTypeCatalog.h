#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The measured value types of a method, their names, and the measurement modes each offers,
// taken from the measuring-range table and optionally narrowed to one sensor.
namespace korvane::tessaro::frontend::methodeditor {

struct MeasurementModeEntry {
    QString id;      // composed: "mode|unit", or the mode alone
    QString label;   // in the language of the call, with the unit in brackets
    QString modeId;
    QString unit;
};

// "pH", "ORP", "O2", "conductivity", "turbidity".
const QStringList& allTypes();
QString typeDisplayName(const QString& type);
bool isPotentiometric(const QString& type);
// The type a sensor type name measures; empty for an unknown one.
QString typeForSensorType(const QString& sensorType);
// The type's modes; a sensor of that type narrows them to its own.
QList<MeasurementModeEntry> measurementModes(const QString& type, const QString& sensorType = QString());
QString defaultMeasurementMode(const QString& type, const QString& sensorType = QString());
bool isMeasurementModeAvailable(const QString& type, const QString& mode, const QString& sensorType = QString());
QString composeModeId(const QString& modeId, const QString& unit);
QString modeIdOf(const QString& mode);
QString unitOf(const QString& mode);

}  // namespace korvane::tessaro::frontend::methodeditor
