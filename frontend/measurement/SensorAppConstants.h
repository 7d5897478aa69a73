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

    static QString SENSOR_TYPE_PH() { return frontend::constants::TlVar::SENSOR_TYPE_PH; }
    static QString SENSOR_TYPE_LYR() { return frontend::constants::TlVar::SENSOR_TYPE_LYR; }
    static QString SENSOR_TYPE_CONDUCTIVITY() { return frontend::constants::TlVar::SENSOR_TYPE_CONDUCTIVITY; }
    static QString SENSOR_TYPE_ORP() { return frontend::constants::TlVar::SENSOR_TYPE_ORP; }
    static QString SENSOR_TYPE_TURBIDITY() { return frontend::constants::TlVar::SENSOR_TYPE_TURBIDITY; }
    static QString SENSOR_TYPE_RALVIX() { return frontend::constants::TlVar::SENSOR_TYPE_RALVIX; }
    static QString TEMP_COMPENSATION_LINEAR() { return frontend::sensors::TEMPERATURE_COM_ID_LINEAR; }
    static QString SALINITY_ADJUST_AUTO() { return frontend::sensors::SALINITY_ADJUST_ID_AUTO; }
    static QString SALINITY_ADJUST_MAN() { return frontend::sensors::SALINITY_ADJUST_ID_MAN; }
    static QString SALINITY_ADJUST_OFF() { return frontend::sensors::SALINITY_ADJUST_ID_OFF; }
    // The key under which the export target view remembers its last storage location.
    static QString PERSISTENCE_KEY_TARGET_EXPORT() { return QStringLiteral("TargetExport"); }
};

}  // namespace korvane::sensor
