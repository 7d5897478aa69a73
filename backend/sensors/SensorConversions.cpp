/*
 * Copies sensor data between the sensor manager's records and the protobuf messages, field by
 * field, and holds no state, so the functions may be called in any order. A live record can take
 * two routes: into the sensor message, with its settings and intervals, or into the measurement
 * message, with its connection state. Both routes share one parameter copier and one type code
 * mapping, but each maps the slot to its own channel enum. The type code and the availability come
 * from the caller as plain integers.
 */
#include "sensors/SensorConversions.h"

#include "helpers/Channels.h"
#include "helpers/SensorDataRecords.h"
#include "helpers/SensorReadings.h"

namespace korvane::core::lib::measurement::vex {
namespace {

using korvane::vex::sensorKindCode;
using korvane::vex::sensorKindFromCode;

// Measurement channel of a slot: the four wired slots and the wireless one, else unknown.
vexpb::ChannelType measurementChannelOf(const std::string& slot) {
    const vexpb::ChannelType channel = korvane::vex::channelTypeFromSlot(slot);
    switch (channel) {
        case vexpb::kCh_A_VEX:
        case vexpb::kCh_B_VEX:
        case vexpb::kCh_C_VEX:
        case vexpb::kCh_D_VEX:
        case vexpb::kCh_Wireless:
            return channel;
        default:
            return vexpb::kCh_Unknown;
    }
}

// The two message families name their mode fields differently, so the caller passes a setter that
// fills one freshly added mode. Entries are appended in the record's order and nothing is cleared
// first, so the target should start empty. A parameter without modes still gets its named entry.
template <typename Parameter, typename SetMode>
void copyParameters(const dto::LiveDataDto& live, google::protobuf::RepeatedPtrField<Parameter>& out, SetMode setMode) {
    for (const auto& parameter : live.parameters) {
        auto* entry = out.Add();
        entry->set_parameter_name(parameter.name);
        for (const auto& mode : parameter.modes) setMode(*entry->add_parameter_modes(), mode);
    }
}

}  // namespace

// Type codes and message numbers are separate numberings, so a plain cast between them would be
// wrong. By the header's list, code 4 becomes 8. Both directions pass through the sensor kind.
int toProtoSensorType(int typeCode) {
    return korvane::vex::sensorTypeFromKind(sensorKindFromCode(typeCode));
}

int fromProtoSensorType(int protoSensorType) {
    return sensorKindCode(korvane::vex::sensorKindFromSensorType(protoSensorType));
}

smpb::CHANNEL_TYPE toChannelType(const std::string& slot) { return korvane::vex::channelMessageTypeFromSlot(slot); }

// An availability other than 1 or 2 becomes unknown, not just 0.
vexpb::ConnectionState toConnectionState(int availability) {
    if (availability == kAvailable) return vexpb::kState_Connected;
    if (availability == kDisconnected) return vexpb::kState_Disconnected;
    return vexpb::kState_Unknown;
}

// The states made from 0, 1 and 2 come back as the same numbers. Other input is not restored: 5
// becomes unknown, which returns as 0.
int fromConnectionState(vexpb::ConnectionState state) {
    if (state == vexpb::kState_Connected) return kAvailable;
    if (state == vexpb::kState_Disconnected) return kDisconnected;
    return kNotAvailable;
}

smpb::SensorData toSensorData(const dto::LiveDataDto& live, int typeCode, bool forceAutoRead) {
    smpb::SensorData data;
    auto* measure = data.mutable_measure_info();
    auto* info = measure->mutable_sensor_info();
    const auto& sensor = live.MeasureInfo;
    info->set_unique_id(sensor.uniqueId);
    info->set_sensor_type(static_cast<smpb::SENSOR_TYPE>(toProtoSensorType(typeCode)));
    info->set_type(sensor.type);
    info->set_model(sensor.model);
    info->set_serial_no(sensor.serialNo);
    measure->set_channel_type(toChannelType(sensor.slot));
    measure->set_slot(sensor.slot);
    // The flag can only switch auto-read on: true overrides a record that did not ask for it,
    // while false leaves the record's own request standing.
    measure->set_autoread_requested(forceAutoRead || live.autoReadRequested);
    measure->set_measurment_interval(live.measurementInterval);
    measure->set_min_mesurement_interval(live.measurementIntervalMin);
    auto* settings = measure->mutable_sensor_settings();
    settings->set_is_on_default(live.isOnDefault);
    // The name sent is the helper's result from the stored name, model and serial number, not the
    // stored name itself.
    settings->set_sensor_name(korvane::vex::displaySensorName(live.sensorName, sensor.model, sensor.serialNo));
    settings->set_measurement_mode(live.measurementMode);
    copyParameters(live, *data.mutable_parameters(), [](smpb::ParameterMode& out, const dto::ParameterModeDto& mode) {
        out.set_mode_name(mode.name);
        out.set_mode_unit(mode.unit);
        out.set_value(mode.value);
    });
    data.set_measured_at_ms(live.measuredAtMs);
    return data;
}

smpb::SensorData toSensorData(const proto::korvane::ds::sensorevents::UnifiedSensor& sensor) {
    return korvane::vex::sensorDataFromEventSensor(sensor);
}

// Carries neither the settings, the intervals nor the measuring time that the sensor message has.
vexpb::SensorLiveData toSensorLiveData(const dto::LiveDataDto& live, int typeCode, int availability) {
    vexpb::SensorLiveData data;
    auto* info = data.mutable_sensor_info();
    info->set_unique_id(live.MeasureInfo.uniqueId);
    info->set_model(live.MeasureInfo.model);
    info->set_serial_no(live.MeasureInfo.serialNo);
    info->set_sensor_type(static_cast<vexpb::SensorType>(toProtoSensorType(typeCode)));
    // This message uses the measurement channel enum, so the slot goes through the narrowing
    // helper here and not through toChannelType.
    info->mutable_connection_info()->set_channel_type(measurementChannelOf(live.MeasureInfo.slot));
    info->mutable_connection_info()->set_connection_state(toConnectionState(availability));
    copyParameters(live, *data.mutable_measurement_data()->mutable_parameters(),
                   [](vexpb::ParameterMode& out, const dto::ParameterModeDto& mode) {
                       out.set_name(mode.name);
                       out.set_unit(mode.unit);
                       out.set_value(mode.value);
                   });
    return data;
}

vexpb::AirPressure toAirPressure(const dto::AirPressureDto& record) {
    vexpb::AirPressure message;
    message.set_web_server(record.webServer);
    message.set_payload_type(record.payloadType);
    message.set_payload_version(record.payloadVersion);
    message.set_pressure_in_mbar(record.airpressureInMilliBar);
    message.set_air_pressure_origin(record.airpressureOrigin);
    return message;
}

vexpb::CalculationDefaultValues toCalculationDefaultValues(const dto::CalculationDefaultValuesDto& record) {
    vexpb::CalculationDefaultValues message;
    message.set_temperature_in_celsius(record.temperatureInCelsius);
    return message;
}

// Presence is not checked, so an unset temperature arrives as the message field's default value.
dto::CalculationDefaultValuesDto toCalculationDefaultValuesDto(const vexpb::CalculationDefaultValues& message) {
    dto::CalculationDefaultValuesDto record;
    record.temperatureInCelsius = message.temperature_in_celsius();
    return record;
}

// Presence decides, not the value: a slope explicitly sent as 0 is copied, while an absent field
// leaves the record's initial value in place.
dto::LyrRuntimeSettingsDto toLyrRuntimeSettingsDto(const vexpb::LyrSensorRuntimeSettings& message) {
    dto::LyrRuntimeSettingsDto record;
    if (message.has_slope()) record.slopeAdjust = message.slope();
    if (message.has_t90()) record.t90 = message.t90();
    if (message.has_cap_name()) record.capName = message.cap_name();
    if (message.has_cap_serial()) record.capSerial = message.cap_serial();
    if (message.has_salinity_providing_sensor()) record.salinityProvidingSensor = message.salinity_providing_sensor();
    if (message.has_salinity_adjustment_state()) record.salinityAdjustmentState = message.salinity_adjustment_state();
    if (message.has_salinity_adjustment()) record.salinityAdjustment = message.salinity_adjustment();
    return record;
}

vexpb::LyrSensorRuntimeSettings toLyrSensorRuntimeSettings(const dto::LyrRuntimeSettingsDto& record) {
    vexpb::LyrSensorRuntimeSettings message;
    // These four are written unconditionally, so they count as present in the result even if the
    // record was built from an empty message.
    message.set_slope(record.slopeAdjust);
    message.set_t90(record.t90);
    message.set_cap_name(record.capName);
    message.set_cap_serial(record.capSerial);
    // The salinity fields are written only when the record holds them, so absence survives a round
    // trip. A held adjustment of 0 is still sent.
    if (record.salinityProvidingSensor) message.set_salinity_providing_sensor(*record.salinityProvidingSensor);
    if (record.salinityAdjustmentState) message.set_salinity_adjustment_state(*record.salinityAdjustmentState);
    if (record.salinityAdjustment) message.set_salinity_adjustment(*record.salinityAdjustment);
    return message;
}

}  // namespace korvane::core::lib::measurement::vex
