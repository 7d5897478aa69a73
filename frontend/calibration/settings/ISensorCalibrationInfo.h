/*
 * Abstract interface of plain getters without signals, so a caller has to ask again to learn of a
 * change.
 */
#pragma once

#include <QString>

class CalibrationResultPoints;
class TemperatureController;

// The details of one sensor calibration as the calibration information view shows them; one
// implementation per source (a running calibration, a sensor's history, the results browser).
class ISensorCalibrationInfo {
public:
    virtual QString sensorName() = 0;
    virtual QString sensorModel() = 0;
    virtual QString sensorSerial() = 0;
    virtual QString resultTime() = 0;
    virtual int quality() = 0;
    virtual QString resultUser() = 0;
    virtual QString comment() = 0;
    virtual double offset() = 0;
    virtual int pHDecimalPoint() = 0;
    virtual bool hmkCalibration() = 0;
    virtual QString temperatureUnit() = 0;
    virtual bool isDefaultCalibration() = 0;
    // A bare pointer to a type that is only declared here, so a caller needs that type's own
    // header to use it.
    virtual CalibrationResultPoints* calibPointsModel() = 0;
    virtual TemperatureController* temperatureController() = 0;
    virtual bool isManualTemperatureComp() = 0;
    virtual QString capNumber() = 0;
    virtual double slope() = 0;
    // From here on a default answer lets a source that has no such value leave the method out. A
    // caller cannot tell this 0.0, 0, false or empty text from a real one.
    virtual double cellConstant() { return 0.0; }
    virtual double standard() { return 0.0; }
    virtual double standardTemperature() { return 0.0; }
    virtual bool isAutoCalibration() { return false; }
    virtual QString standardUnit() { return QString(); }
    virtual QString temperatureCompensation() { return QString(); }
    virtual QString temperatureRef() { return QString(); }
    virtual int calibrationPointCount() { return 0; }
    virtual QString standardsText() { return QString(); }
    // Virtual so that deleting through this interface runs the implementation's destructor.
    virtual ~ISensorCalibrationInfo() = default;
};
