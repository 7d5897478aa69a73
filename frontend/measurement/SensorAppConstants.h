#pragma once

#include "frontend/constants/TlVar.h"
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/sensors/settings/SensorOptionKeys.h"

namespace korvane::sensor {

// The sensor side's constants as QML reads them: sensor type names, the option identifiers of
// the settings pages and the export target's persistence key.
class SensorAppConstants : public CoreConstants {
    Q_OBJECT
    Q_PROPERTY(QString SENSOR_TYPE_PH READ SENSOR_TYPE_PH CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_LYR READ SENSOR_TYPE_LYR CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_CONDUCTIVITY READ SENSOR_TYPE_CONDUCTIVITY CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_ORP READ SENSOR_TYPE_ORP CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_TURBIDITY READ SENSOR_TYPE_TURBIDITY CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_RALVIX READ SENSOR_TYPE_RALVIX CONSTANT)
    Q_PROPERTY(QString TEMP_COMPENSATION_LINEAR READ TEMP_COMPENSATION_LINEAR CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_AUTO READ SALINITY_ADJUST_AUTO CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_MAN READ SALINITY_ADJUST_MAN CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_OFF READ SALINITY_ADJUST_OFF CONSTANT)
    Q_PROPERTY(QString PERSISTENCE_KEY_TARGET_EXPORT READ PERSISTENCE_KEY_TARGET_EXPORT CONSTANT)

public:
    explicit SensorAppConstants(QObject* parent = nullptr) : CoreConstants(parent) {}

    QString SENSOR_TYPE_PH() const { return frontend::constants::TlVar::SENSOR_TYPE_PH; }
    QString SENSOR_TYPE_LYR() const { return frontend::constants::TlVar::SENSOR_TYPE_LYR; }
    QString SENSOR_TYPE_CONDUCTIVITY() const { return frontend::constants::TlVar::SENSOR_TYPE_CONDUCTIVITY; }
    QString SENSOR_TYPE_ORP() const { return frontend::constants::TlVar::SENSOR_TYPE_ORP; }
    QString SENSOR_TYPE_TURBIDITY() const { return frontend::constants::TlVar::SENSOR_TYPE_TURBIDITY; }
    QString SENSOR_TYPE_RALVIX() const { return frontend::constants::TlVar::SENSOR_TYPE_RALVIX; }
    QString TEMP_COMPENSATION_LINEAR() const { return frontend::sensors::TEMPERATURE_COM_ID_LINEAR; }
    QString SALINITY_ADJUST_AUTO() const { return frontend::sensors::SALINITY_ADJUST_ID_AUTO; }
    QString SALINITY_ADJUST_MAN() const { return frontend::sensors::SALINITY_ADJUST_ID_MAN; }
    QString SALINITY_ADJUST_OFF() const { return frontend::sensors::SALINITY_ADJUST_ID_OFF; }
    // The key under which the export target view remembers its last storage location.
    static QString PERSISTENCE_KEY_TARGET_EXPORT() { return QStringLiteral("TargetExport"); }
};

}  // namespace korvane::sensor
