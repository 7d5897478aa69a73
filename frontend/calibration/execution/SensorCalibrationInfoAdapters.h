/*
 * Presents five calibration sources through the one ISensorCalibrationInfo interface, so the code
 * that builds the display rows need not know where a record comes from.
 * SensorCalibrationInfoController makes an adapter for a single load, passes it on as the
 * interface and drops it once the rows are built. The settings and pH adapters share ownership of
 * their controller; the oxygen, conductivity and turbidity adapters hold plain pointers, so those
 * controllers must outlive them. A getter that an adapter does not declare falls back to the base
 * class.
 */
#pragma once

#include "frontend/calibration/settings/ISensorCalibrationInfo.h"

#include <memory>

namespace korvane::frontend {
// Forward declarations are enough here because the adapters hold just pointers; the file with the
// getter bodies needs the full definitions.
class PhCalibrationExecutionController;
class O2CalibrationExecutionController;
class CondCalibrationExecutionController;
class TurbCalibrationExecutionController;
namespace sensors {
class SensorSettingsController;
}
}  // namespace korvane::frontend

// The calibration information views over their sources, read anew at every call. A getter its
// source cannot answer gives the neutral value.

// The calibration record selected on the sensor settings page.
class SensorSettingCalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    // The caller checks for a null controller first: sourceFor makes this adapter only when it has
    // settings.
    explicit SensorSettingCalibrationInfoAdapter(
        const std::shared_ptr<korvane::frontend::sensors::SensorSettingsController>& settings);

    QString sensorName() override;
    QString sensorModel() override;
    QString sensorSerial() override;
    QString resultTime() override;
    // A raw rating whose scale depends on the kind of calibration. The row builders map it to a
    // standard quality, or show it as a percentage when hmkCalibration() is true.
    int quality() override;
    QString resultUser() override;
    QString comment() override;
    double offset() override;
    // Chooses the decimals of the pH zero point: 1 and 3 are used as they are, any other value
    // gives 2.
    int pHDecimalPoint() override;
    bool hmkCalibration() override;
    QString temperatureUnit() override;
    // When true, the row builders show a blank quality instead of a rating.
    bool isDefaultCalibration() override;
    // May be null; the pH builder then adds no point rows.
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
    // Shared ownership keeps the settings controller alive for as long as the adapter exists.
    std::shared_ptr<korvane::frontend::sensors::SensorSettingsController> settings;
};

// The pH calibration just run.
class SensorpHCalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    explicit SensorpHCalibrationInfoAdapter(
        const std::shared_ptr<korvane::frontend::PhCalibrationExecutionController>& controller);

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
    // A calibration just run is not a default one, so its quality is always worked out.
    bool isDefaultCalibration() override { return false; }
    CalibrationResultPoints* calibPointsModel() override;
    TemperatureController* temperatureController() override;
    bool isManualTemperatureComp() override;
    QString capNumber() override { return {}; }
    // In mV per pH, the unit the pH rows print after it.
    double slope() override;

private:
    std::shared_ptr<korvane::frontend::PhCalibrationExecutionController> controller;
};

// The oxygen or BOD-probe calibration just run.
class SensorO2CalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    explicit SensorO2CalibrationInfoAdapter(korvane::frontend::O2CalibrationExecutionController* controller);

    QString sensorName() override;
    QString sensorModel() override;
    QString sensorSerial() override;
    QString resultTime() override;
    int quality() override;
    QString resultUser() override;
    QString comment() override;
    // The oxygen rows have no offset, so their builder does not ask for this value.
    double offset() override { return 0.0; }
    int pHDecimalPoint() override { return 0; }
    bool hmkCalibration() override { return false; }
    QString temperatureUnit() override { return {}; }
    bool isDefaultCalibration() override { return false; }
    CalibrationResultPoints* calibPointsModel() override { return nullptr; }
    TemperatureController* temperatureController() override { return nullptr; }
    bool isManualTemperatureComp() override { return false; }
    QString capNumber() override;
    // The value -1.0 means that there is no slope; the slope row is then left out.
    double slope() override;

private:
    // Not owned: must stay valid while the adapter is in use.
    korvane::frontend::O2CalibrationExecutionController* controller;
};

// The conductivity calibration just run.
class SensorCondCalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    // The temperatures are shown in the unit of the temperature controller, when there is one.
    explicit SensorCondCalibrationInfoAdapter(korvane::frontend::CondCalibrationExecutionController* controller,
                                              TemperatureController* temperature = nullptr);

    QString sensorName() override;
    QString sensorModel() override;
    QString sensorSerial() override;
    QString resultTime() override;
    int quality() override;
    QString resultUser() override;
    QString comment() override;
    double offset() override { return 0.0; }
    int pHDecimalPoint() override { return 0; }
    bool hmkCalibration() override { return false; }
    // The conductivity rows do not use this text; their builder takes the unit from
    // temperatureController(), so that unit and converted values come from the same object.
    QString temperatureUnit() override;
    bool isDefaultCalibration() override { return false; }
    CalibrationResultPoints* calibPointsModel() override { return nullptr; }
    // Null when none was given to the constructor; the builder then shows Celsius.
    TemperatureController* temperatureController() override { return temperature; }
    bool isManualTemperatureComp() override { return false; }
    QString capNumber() override { return {}; }
    double slope() override { return 0.0; }
    // Shown only when quality() is 3; for other ratings the row reads "Out of range".
    double cellConstant() override;
    // If this and standardTemperature() are both 0, the builder treats the standard as absent and
    // leaves its rows blank.
    double standard() override;
    double standardTemperature() override;
    bool isAutoCalibration() override;
    QString standardUnit() override;
    QString temperatureCompensation() override;
    // A Celsius temperature as text, without a unit; the builder converts it and the display adds
    // the unit.
    QString temperatureRef() override;

private:
    // Neither pointer is owned, and unlike the temperature controller this one has no null
    // default.
    korvane::frontend::CondCalibrationExecutionController* controller;
    TemperatureController* temperature;
};

// The turbidity calibration just run, read from its stored result.
class SensorTurbCalibrationInfoAdapter : public ISensorCalibrationInfo {
public:
    explicit SensorTurbCalibrationInfoAdapter(korvane::frontend::TurbCalibrationExecutionController* controller);

    QString sensorName() override;
    QString sensorModel() override;
    QString sensorSerial() override;
    QString resultTime() override;
    int quality() override;
    QString resultUser() override;
    QString comment() override;
    double offset() override { return 0.0; }
    int pHDecimalPoint() override { return 0; }
    bool hmkCalibration() override { return false; }
    QString temperatureUnit() override { return {}; }
    // Decides three rows at once: when true, the point count and quality are blank and the
    // standards row reads "Factory calibration".
    bool isDefaultCalibration() override;
    CalibrationResultPoints* calibPointsModel() override { return nullptr; }
    TemperatureController* temperatureController() override { return nullptr; }
    bool isManualTemperatureComp() override { return false; }
    QString capNumber() override { return {}; }
    double slope() override { return 0.0; }
    // Asked for only when the calibration is not a default one, as is standardsText().
    int calibrationPointCount() override;
    QString standardsText() override;

private:
    korvane::frontend::TurbCalibrationExecutionController* controller;
};
