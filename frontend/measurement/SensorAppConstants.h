#pragma once

#include "frontend/constants/TlVar.h"
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/sensors/settings/SensorOptionKeys.h"

#include <QString>

namespace korvane::sensor {

// The kit's constants with the sensor type names and option identifiers the views compare with
// (QML AppConstants).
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

public:
    using CoreConstants::CoreConstants;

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
};

}  // namespace korvane::sensor
