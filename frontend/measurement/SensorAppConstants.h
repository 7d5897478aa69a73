#pragma once

#include "frontend/constants/TlVar.h"
#include "frontend/sensors/settings/SensorOptionKeys.h"

#include <QObject>
#include <QString>

namespace korvane::sensor {

// The sensor type names and option identifiers the views compare with (QML AppConstants).
class SensorAppConstants : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SENSOR_TYPE_PH MEMBER sensorTypePh CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_LYR MEMBER sensorTypeLyr CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_CONDUCTIVITY MEMBER sensorTypeConductivity CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_ORP MEMBER sensorTypeOrp CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_TURBIDITY MEMBER sensorTypeTurbidity CONSTANT)
    Q_PROPERTY(QString SENSOR_TYPE_RALVIX MEMBER sensorTypeRalvix CONSTANT)
    Q_PROPERTY(QString TEMP_COMPENSATION_LINEAR MEMBER tempCompensationLinear CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_AUTO MEMBER salinityAdjustAuto CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_MAN MEMBER salinityAdjustMan CONSTANT)
    Q_PROPERTY(QString SALINITY_ADJUST_OFF MEMBER salinityAdjustOff CONSTANT)

public:
    using QObject::QObject;

private:
    const QString sensorTypePh = frontend::constants::TlVar::SENSOR_TYPE_PH;
    const QString sensorTypeLyr = frontend::constants::TlVar::SENSOR_TYPE_LYR;
    const QString sensorTypeConductivity = frontend::constants::TlVar::SENSOR_TYPE_CONDUCTIVITY;
    const QString sensorTypeOrp = frontend::constants::TlVar::SENSOR_TYPE_ORP;
    const QString sensorTypeTurbidity = frontend::constants::TlVar::SENSOR_TYPE_TURBIDITY;
    const QString sensorTypeRalvix = frontend::constants::TlVar::SENSOR_TYPE_RALVIX;
    const QString tempCompensationLinear = frontend::sensors::TEMPERATURE_COM_ID_LINEAR;
    const QString salinityAdjustAuto = frontend::sensors::SALINITY_ADJUST_ID_AUTO;
    const QString salinityAdjustMan = frontend::sensors::SALINITY_ADJUST_ID_MAN;
    const QString salinityAdjustOff = frontend::sensors::SALINITY_ADJUST_ID_OFF;
};

}  // namespace korvane::sensor
