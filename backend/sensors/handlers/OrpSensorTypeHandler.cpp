/*
 * Serves ORP sensors, which have settings but no calibration to manage. Settings pass between the
 * sensor, the client and the store, with the decimal point forced to one fixed value on the way.
 * The calibration summary is made up from constants without contacting the sensor, and both
 * getSettings and buildCalibrationSummary use it.
 */
#include "sensors/handlers/OrpSensorTypeHandler.h"

namespace korvane::sensor {

namespace {
using Settings = sspb::SensorSettingsOrp;
// Overrides both the sensor and the client: a request with a decimal point of 2 still ends up as
// 1.
constexpr int32_t kDecimalPoint = 1;
}  // namespace

OrpSensorTypeHandler::OrpSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_ORP) {}

CalibrationSummary OrpSensorTypeHandler::fixedSummary() {
    CalibrationSummary summary = startSummary().summary;
    summary.set_available(true);
    summary.set_valid(true);
    summary.set_acceptable(true);
    return summary;
}

int OrpSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    settings.set_decimal_point(kDecimalPoint);
    showSettings(out, settings);
    *out->mutable_calibration() = fixedSummary();
    return sspb::SETTINGS_ERROR_NONE;
}

int OrpSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                         const sspb::SensorSettingsRequestContext& context) {
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_decimal_point(kDecimalPoint);
        });
}

int OrpSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    settings.set_is_on_default(true);
    // The read runs only if the write succeeded. It replaces the local settings with what the
    // sensor reports after the reset, and that is what gets stored.
    if (!writeSettingsToSensor(settings) || !readSettingsFromSensor(sensorId, settings))
        return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    // Has to be set again here, because the read above has overwritten the settings.
    settings.set_decimal_point(kDecimalPoint);
    if (!storeSettings(sensorId, settings, context.user_uuid())) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    return sspb::SETTINGS_ERROR_NONE;
}

// The second value marks the summary as answered, which holds at all times because no sensor is
// asked.
CalibrationSummaryBuild OrpSensorTypeHandler::buildCalibrationSummary(const std::string&) { return {fixedSummary(), true}; }

}  // namespace korvane::sensor
