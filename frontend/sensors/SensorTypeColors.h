#pragma once

#include <QObject>
#include <QString>

namespace korvane::sensor {

// A sensor type's colours, each "#" and six upper-case hexadecimal digits: the pale fill of tiles
// and settings pages, the strong line of chart series.
struct SensorTypeColorPair {
    QString fill;
    QString line;
};

// The one table of sensor type colours, keyed by the reported type text (exact match).
class SensorTypeColors : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString fill(const QString& sensorType) const { return fillColor(sensorType); }
    Q_INVOKABLE QString line(const QString& sensorType) const { return lineColor(sensorType); }

    static QString fillColor(const QString& sensorType) { return colorEntry(sensorType).fill; }
    static QString lineColor(const QString& sensorType) { return colorEntry(sensorType).line; }
    // The type's pair, or the default pair for a type without one.
    static const SensorTypeColorPair& colorEntry(const QString& sensorType);
};

}  // namespace korvane::sensor
