#pragma once

#include "frontend/sensors/settings/SensorSettingsMapper.h"
#include "frontend/sensors/settings/SettingNumbers.h"

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensors_messages.pb.h"

#include <QString>

#include <memory>
#include <string>

// The mapping steps every sensor type's settings mapper shares, and the makers of the mappers.
namespace korvane::frontend::sensors::settings {

using SensorInfo = proto::korvane::ds::sensorsmessages::SensorInfo;
using CalibDeviceInfo = proto::korvane::ds::measurement::vex::CalibDeviceInfo;

namespace steps {

QString text(const std::string& utf8);
QString flagText(bool flag);

// The stored name, or model, blank and serial number when none is stored.
template <typename SubMessage>
QString sensorDisplayName(const SubMessage& sub) {
    if (!sub.sensor_name().empty()) return text(sub.sensor_name());
    const SensorInfo& identity = sub.sensor_setting_info();
    return text(identity.model()) + QLatin1Char(' ') + text(identity.serial_no());
}

// uuid, the type name of the code, etype, model, software version and serial number.
void fillIdentity(SensorSettingAdapter& adapter, const SensorInfo& identity, int sensorType);

// The latest calibration unpacked as Result; an empty one when absent or of another type.
template <typename Result>
Result latestCalibration(const SensorSettings& settings) {
    Result result;
    if (!settings.latest_calibration().UnpackTo(&result)) result.Clear();
    return result;
}

// "true" when the calibration is the default one or has no completion time.
QString defaultCalibrationText(bool isDefault, const std::string& completedAt);
// The translated "External" or "Internal" of the latest calibration.
QString calibrationPlace(const SensorSettings& settings);
// The calibration device's type, blank, serial number.
QString joinWithSpace(const CalibDeviceInfo& device);

// A new adapter with the default flag and the display name, which every mapper reads first.
template <typename SubMessage>
std::shared_ptr<SensorSettingAdapter> newAdapter(const SubMessage& sub) {
    auto adapter = std::make_shared<SensorSettingAdapter>();
    adapter->setIsOndefault(flagText(sub.is_on_default()));
    adapter->setSensorName(sensorDisplayName(sub));
    return adapter;
}

// The adapter's uuid into the identity of the message and of its sub-message; no other identity
// field is written.
template <typename SubMessage>
void setIdentityUuid(SensorSettings& settings, SubMessage& sub, const SensorSettingAdapter& adapter) {
    const std::string uuid = adapter.uuid().toStdString();
    settings.mutable_identity()->set_unique_id(uuid);
    sub.mutable_sensor_setting_info()->set_unique_id(uuid);
}

// The identity, then the name and the measurement mode, which every update writes.
template <typename SubMessage>
void writeIdentityAndName(SensorSettings& settings, SubMessage& sub, const SensorSettingAdapter& adapter) {
    setIdentityUuid(settings, sub, adapter);
    sub.set_sensor_name(adapter.sensorName().toStdString());
    sub.set_measurement_mode(adapter.measurementMode().toStdString());
}

template <typename SubMessage>
void fillInterval(SensorSettingAdapter& adapter, const SubMessage& sub) {
    adapter.setCalibrationInterval(sub.calibration_interval());
    adapter.setCalibrationIntervalActiveStatus(sub.calibration_interval_active_status());
}

template <typename SubMessage>
void writeInterval(SubMessage& sub, const SensorSettingAdapter& adapter) {
    sub.set_calibration_interval_active_status(adapter.calibrationIntervalActiveStatus());
    sub.set_calibration_interval(adapter.calibrationInterval());
}

// Salinity correction of the oxygen sensors; an empty stored state keeps the adapter's own.
template <typename SubMessage>
void fillSalinity(SensorSettingAdapter& adapter, const SubMessage& sub) {
    adapter.setSalinityAdjust(sub.salinity_adjust());
    if (!sub.salinity_adjust_state().empty()) adapter.setSalinityAdjustState(text(sub.salinity_adjust_state()));
    adapter.setSalinityManValue(generalText(sub.salinity_man_value()));
    adapter.setSalinityAutoSensor(text(sub.salinity_auto_sensor()));
    adapter.setSalinityAutoSensorName(text(sub.salinity_auto_sensor_name()));
}

// The state, the manual value as shown (1 decimal) and the supplying sensor.
template <typename SubMessage>
void writeSalinity(SubMessage& sub, const SensorSettingAdapter& adapter) {
    sub.set_salinity_adjust_state(adapter.salinityAdjustState().toStdString());
    sub.set_salinity_man_value(adapter.salinityManValue().toDouble());
    sub.set_salinity_auto_sensor(adapter.salinityAutoSensor().toStdString());
    sub.set_salinity_auto_sensor_name(adapter.salinityAutoSensorName().toStdString());
}

// A history record with the sensor's name and identity from the current settings.
template <typename SubMessage>
std::shared_ptr<CalibrationHistoryAdapter> historyEntry(const SubMessage& sub) {
    auto entry = std::make_shared<CalibrationHistoryAdapter>();
    const SensorInfo& identity = sub.sensor_setting_info();
    entry->setSensorName(sensorDisplayName(sub));
    entry->setSensorModel(text(identity.model()));
    entry->setSensorType(text(identity.type()));
    entry->setSensorSerial(text(identity.serial_no()));
    entry->setQmlPage(TlEnums::QmlPageTypeInUi::KSettingPage);
    entry->setSensorQualityHmk(QVariant(false));
    entry->setIsHmkCalibration(false);
    return entry;
}

// One record per entry that unpacks as Result, filled by fill(record, result); others are skipped.
template <typename Result, typename SubMessage, typename Fill>
CalibrationHistory mapHistory(const SubMessage& sub, const CalibrationHistoryReply& reply, Fill fill) {
    CalibrationHistory history;
    for (const auto& packed : reply.entries()) {
        Result result;
        if (!packed.UnpackTo(&result)) continue;
        auto entry = historyEntry(sub);
        fill(*entry, result);
        history.push_back(std::move(entry));
    }
    return history;
}

}  // namespace steps

std::unique_ptr<SensorSettingsMapper> makePhSettingsMapper(TemperatureController* temperatureController);
std::unique_ptr<SensorSettingsMapper> makeLyrSettingsMapper();
std::unique_ptr<SensorSettingsMapper> makeConductivitySettingsMapper();
std::unique_ptr<SensorSettingsMapper> makeOrpSettingsMapper();
std::unique_ptr<SensorSettingsMapper> makeTurbiditySettingsMapper();
std::unique_ptr<SensorSettingsMapper> makeBodSettingsMapper();

}  // namespace korvane::frontend::sensors::settings
