/*
 * Builds the touch interface's sensor records from two sources, a sensor of the event stream and a
 * wireless scan entry. Both functions fill the same nested messages, so a field added for one
 * usually needs a decision for the other. Neither keeps any state.
 */
#include "helpers/SensorDataRecords.h"

#include "helpers/Channels.h"
#include "helpers/SensorKinds.h"

namespace korvane::vex {

namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {
// Used for both intervals of a scan entry, which brings no interval of its own.
constexpr int kScanEntryInterval = -1;
}

smpb::SensorData sensorDataFromEventSensor(const proto::korvane::ds::sensorevents::UnifiedSensor& sensor) {
  smpb::SensorData data;
  // The mutable accessors create the nested messages inside data and return pointers into it, so
  // filling info and identity fills the record itself.
  smpb::MeasureInfo* info = data.mutable_measure_info();
  smpb::SensorInfo* identity = info->mutable_sensor_info();
  identity->set_unique_id(sensor.uuid());
  identity->set_type(sensor.type_name());
  identity->set_model(sensor.model());
  identity->set_serial_no(sensor.serial_no());
  identity->set_sensor_type(sensorMessageTypeFromEventSensorType(sensor.sensor_type()));
  info->set_slot(sensor.slot());
  // Derived from the same slot that was just stored, so slot and channel type cannot disagree.
  info->set_channel_type(channelMessageTypeFromSlot(sensor.slot()));
  info->set_autoread_requested(sensor.autoread_requested());
  info->set_measurment_interval(sensor.measurement_interval());
  info->set_min_mesurement_interval(sensor.min_measurement_interval());
  smpb::SensorSettings* settings = info->mutable_sensor_settings();
  settings->set_is_on_default(sensor.is_on_default());
  settings->set_sensor_name(sensor.sensor_name());
  settings->set_measurement_mode(sensor.measurement_mode());
  *data.mutable_parameters() = sensor.parameters();
  data.set_measured_at_ms(sensor.measured_at_ms());
  return data;
}

smpb::SensorData sensorDataFromWirelessEntry(
    const proto::korvane::ds::wireless::AvailableWirelessSensorInfo& entry) {
  smpb::SensorData data;
  smpb::MeasureInfo* info = data.mutable_measure_info();
  smpb::SensorInfo* identity = info->mutable_sensor_info();
  identity->set_unique_id(entry.unique_id());
  identity->set_type(entry.type());
  identity->set_model(entry.model());
  identity->set_serial_no(entry.serial_number());
  identity->set_sensor_type(sensorMessageTypeFromWirelessType(entry.etype()));
  // Slot and channel are fixed here, since a scan entry is wireless by definition.
  info->set_slot("ZOV");
  info->set_channel_type(smpb::WIRELESS);
  info->set_measurment_interval(kScanEntryInterval);
  info->set_min_mesurement_interval(kScanEntryInterval);
  // Called only to create the settings message, so a receiver finds it present with default
  // values.
  info->mutable_sensor_settings();
  return data;
}

}  // namespace korvane::vex
