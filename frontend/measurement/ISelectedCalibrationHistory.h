/*
 * Declares a read-only view of one calibration entry as const getters that callers query one at a
 * time. Texts, numbers, flags and the pH result come back by value, while the temperature
 * controller comes back as a pointer. The interface holds no state and has no change signal, so a
 * caller must ask again to see a new selection.
 */
#pragma once

#include "frontend/calibration/settings/PhCalibResult.h"

#include <QString>

// Declared outside the namespace so that the pointer returned below names the global class; a
// pointer needs no full definition here.
class TemperatureController;

namespace korvane::sensor {

// The values of the calibration history entry selected in the results browser, as the history
// calibration adapter shows them. The results controller implements it.
class ISelectedCalibrationHistory {
public:
    // Lets an implementing object be destroyed through a pointer to this interface.
    virtual ~ISelectedCalibrationHistory() = default;

    virtual QString sensorName() const = 0;
    virtual QString sensorModel() const = 0;
    virtual QString sensorSerial() const = 0;
    virtual QString resultTime() const = 0;
    virtual QString resultUser() const = 0;
    virtual QString calibationHistryComment() const = 0;
    virtual QString sensorCapSerial() const = 0;
    virtual QString standardUnit() const = 0;
    virtual QString temperatureComp() const = 0;
    virtual QString temperatureRef() const = 0;
    virtual QString standardsText() const = 0;

    virtual int quality() const = 0;
    virtual int pHDecimalPoint() const = 0;
    virtual int calibrationPointCount() const = 0;

    virtual bool isDefaultCalibration() const = 0;
    virtual bool isAutoCalibration() const = 0;
    virtual bool isManualTemperatureComp() const = 0;

    virtual double slope() const = 0;
    virtual double cellConstant() const = 0;
    virtual double standard() const = 0;
    virtual double standardTemperature() const = 0;

    virtual PhCalibResult calibResult() const = 0;
    virtual TemperatureController* temperatureController() const = 0;
};

}  // namespace korvane::sensor
