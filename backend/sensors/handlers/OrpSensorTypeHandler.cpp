#include "sensors/handlers/OrpSensorTypeHandler.h"

namespace korvane::sensor {

namespace {
namespace evpb = proto::korvane::ds::sensorevents;
using Settings = sspb::SensorSettingsOrp;
constexpr int32_t kDecimalPoint = 1;
}  // namespace

OrpSensorTypeHandler::OrpSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_ORP) {}

CalibrationSummary OrpSensorTypeHandler::fixedSummary() {
    CalibrationSummary summary;
    summary.set_available(true);
    summary.set_valid(true);
    summary.set_acceptable(true);
    summary.set_quality_mode(evpb::QUALITY_MODE_STANDARD);
    summary.set_std_quality(evpb::STD_QUALITY_UNKNOWN);
    summary.set_hmk_initial_slope(-1.0);
    summary.set_hmk_initial_offset(-1.0);
    return summary;
}

int OrpSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    settings.set_decimal_point(kDecimalPoint);
    *out->mutable_identity() = settings.sensor_setting_info();
    *out->mutable_orp() = settings;
    *out->mutable_calibration() = fixedSummary();
    return sspb::SETTINGS_ERROR_NONE;
}

int OrpSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                         const sspb::SensorSettingsRequestContext& context) {
    return updateSettingsShape(
        request, context,
        [](const Message& requestedMessage, Message& currentMessage) {
            const auto& requested = static_cast<const Settings&>(requestedMessage);
            auto& current = static_cast<Settings&>(currentMessage);
            current.set_is_on_default(false);
            current.set_sensor_name(requested.sensor_name());
            current.set_measurement_mode(requested.measurement_mode());
            current.set_decimal_point(kDecimalPoint);
        },
        [](const Message&, Message&) {});  // the record is the read-back message
}

int OrpSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    settings.set_is_on_default(true);
    if (!writeSettingsToSensor(settings) || !readSettingsFromSensor(sensorId, settings))
        return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    settings.set_decimal_point(kDecimalPoint);
    if (!storeSettings(sensorId, settings, context.user_uuid())) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    return sspb::SETTINGS_ERROR_NONE;
}

CalibrationSummaryBuild OrpSensorTypeHandler::buildCalibrationSummary(const std::string&) { return {fixedSummary(), true}; }

}  // namespace korvane::sensor
