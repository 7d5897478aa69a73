#include "frontend/measurement/SensorHistoryCalibrationInfoAdapter.h"

#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/measurement/ISelectedCalibrationHistory.h"

SensorHistoryCalibrationInfoAdapter::SensorHistoryCalibrationInfoAdapter(korvane::sensor::ISelectedCalibrationHistory* r)
    : results(r) {}

QString SensorHistoryCalibrationInfoAdapter::sensorName() { return results->sensorName(); }
QString SensorHistoryCalibrationInfoAdapter::sensorModel() { return results->sensorModel(); }
QString SensorHistoryCalibrationInfoAdapter::sensorSerial() { return results->sensorSerial(); }
QString SensorHistoryCalibrationInfoAdapter::resultTime() { return results->resultTime(); }
int SensorHistoryCalibrationInfoAdapter::quality() { return results->quality(); }
QString SensorHistoryCalibrationInfoAdapter::resultUser() { return results->resultUser(); }
QString SensorHistoryCalibrationInfoAdapter::comment() { return results->calibationHistryComment(); }
double SensorHistoryCalibrationInfoAdapter::offset() { return results->calibResult().offset(); }
int SensorHistoryCalibrationInfoAdapter::pHDecimalPoint() { return results->pHDecimalPoint(); }
bool SensorHistoryCalibrationInfoAdapter::hmkCalibration() { return results->calibResult().hmkCalibration(); }
QString SensorHistoryCalibrationInfoAdapter::temperatureUnit() {
    TemperatureController* controller = results->temperatureController();
    return controller ? controller->temperatureUnit() : QString();
}
bool SensorHistoryCalibrationInfoAdapter::isDefaultCalibration() { return results->isDefaultCalibration(); }
CalibrationResultPoints* SensorHistoryCalibrationInfoAdapter::calibPointsModel() {
    return results->calibResult().calibPointsModel();
}
TemperatureController* SensorHistoryCalibrationInfoAdapter::temperatureController() {
    return results->temperatureController();
}
bool SensorHistoryCalibrationInfoAdapter::isManualTemperatureComp() { return results->isManualTemperatureComp(); }
QString SensorHistoryCalibrationInfoAdapter::capNumber() { return results->sensorCapSerial(); }
double SensorHistoryCalibrationInfoAdapter::slope() { return results->slope(); }
double SensorHistoryCalibrationInfoAdapter::cellConstant() { return results->cellConstant(); }
double SensorHistoryCalibrationInfoAdapter::standard() { return results->standard(); }
double SensorHistoryCalibrationInfoAdapter::standardTemperature() { return results->standardTemperature(); }
bool SensorHistoryCalibrationInfoAdapter::isAutoCalibration() { return results->isAutoCalibration(); }
QString SensorHistoryCalibrationInfoAdapter::standardUnit() { return results->standardUnit(); }
QString SensorHistoryCalibrationInfoAdapter::temperatureCompensation() { return results->temperatureComp(); }
QString SensorHistoryCalibrationInfoAdapter::temperatureRef() { return results->temperatureRef(); }
int SensorHistoryCalibrationInfoAdapter::calibrationPointCount() { return results->calibrationPointCount(); }
QString SensorHistoryCalibrationInfoAdapter::standardsText() { return results->standardsText(); }
