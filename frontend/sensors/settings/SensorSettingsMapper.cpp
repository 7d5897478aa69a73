#include "frontend/sensors/settings/SensorSettingsMapper.h"

#include "frontend/sensors/settings/MapperSteps.h"

#include "constants/SensorTypeNames.h"

#include <QCoreApplication>

namespace korvane::frontend::sensors::settings {

std::unique_ptr<SensorSettingsMapper> createSensorSettingsMapper(int sensorType,
                                                                 TemperatureController* temperatureController) {
    using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
    switch (sensorType) {
        case SENSOR_TYPE::TYPE_PH: return makePhSettingsMapper(temperatureController);
        case SENSOR_TYPE::TYPE_LYR: return makeLyrSettingsMapper();
        case SENSOR_TYPE::TYPE_CONDUCTIVITY: return makeConductivitySettingsMapper();
        case SENSOR_TYPE::TYPE_TURBIDITY: return makeTurbiditySettingsMapper();
        case SENSOR_TYPE::TYPE_ORP: return makeOrpSettingsMapper();
        case SENSOR_TYPE::TYPE_RALVIX: return makeBodSettingsMapper();
        default: return nullptr;
    }
}

namespace steps {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QString flagText(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }

void fillIdentity(SensorSettingAdapter& adapter, const SensorInfo& identity, int sensorType) {
    adapter.setUuid(text(identity.unique_id()));
    adapter.setType(korvane::constants::sensorTypeName(sensorType));
    adapter.setEtype(text(identity.type()));
    adapter.setSensorModel(text(identity.model()));
    adapter.setSoftwareVersion(text(identity.sw_version()));
    adapter.setSerialNumber(text(identity.serial_no()));
}

QString defaultCalibrationText(bool isDefault, const std::string& completedAt) {
    return flagText(isDefault || completedAt.empty());
}

QString calibrationPlace(const SensorSettings& settings) {
    return settings.latest_calibration_external()
               ? QCoreApplication::translate("SensorSetting", "T_External", "External")
               : QCoreApplication::translate("SensorSetting", "T_Internal", "Internal");
}

QString joinWithSpace(const CalibDeviceInfo& device) {
    return text(device.type()) + QLatin1Char(' ') + text(device.serial_no());
}

}  // namespace steps

}  // namespace korvane::frontend::sensors::settings
