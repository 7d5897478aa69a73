#pragma once

#include <QString>
#include <QVector>

namespace utils::SensorUtils {

// The display texts of one pH, oxygen or conductivity calibration, between reading a source and
// writing the information rows.
struct SensorCalibrationData {
    QString sensorName;
    QString sensorModel;
    QString serialNumber;
    QString dateTime;
    QString slope;
    QString offset;
    QString slopePercent;
    QString zeroPoint;
    QString quality;
    QVector<QString> bufferValues;
    QVector<QString> bufferTemperatures;
    QVector<QString> measuredValues;
    QVector<QString> measuredTemperatures;
    QString temperatureUnit;
    QString capNumber;
    QString cellConstant;
    QString userName;
    QString comment;
    QString standard;
    QString standardTemperature;
    QString temperatureCompensation;
    QString referenceTemperature;
    bool isAutoCalibration = false;
    bool isManualTemperatureComp = false;
    bool slopeUnavailable = false;
};

}  // namespace utils::SensorUtils
