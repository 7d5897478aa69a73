#pragma once

#include "frontend/calibration/settings/ISensorCalibrationInfo.h"

namespace korvane::sensor {
class ISelectedCalibrationHistory;
}

// The calibration entry selected in the results browser, read afresh from the results
// controller at every call.
class SensorHistoryCalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    explicit SensorHistoryCalibrationInfoAdapter(korvane::sensor::ISelectedCalibrationHistory* results);

    QString sensorName() override;
    QString sensorModel() override;
    QString sensorSerial() override;
    QString resultTime() override;
    int quality() override;
    QString resultUser() override;
    QString comment() override;
    double offset() override;
    int pHDecimalPoint() override;
    bool hmkCalibration() override;
    QString temperatureUnit() override;
    bool isDefaultCalibration() override;
    CalibrationResultPoints* calibPointsModel() override;
    TemperatureController* temperatureController() override;
    bool isManualTemperatureComp() override;
    QString capNumber() override;
    double slope() override;
    double cellConstant() override;
    double standard() override;
    double standardTemperature() override;
    bool isAutoCalibration() override;
    QString standardUnit() override;
    QString temperatureCompensation() override;
    QString temperatureRef() override;
    int calibrationPointCount() override;
    QString standardsText() override;

private:
    korvane::sensor::ISelectedCalibrationHistory* results;
};
