#pragma once

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

#include "helpers/SensorKinds.h"

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensors_messages.pb.h"
#include "korvane_vex_sensor_events.pb.h"

// Conversions between the sensor manager's records and the messages; pure functions.
namespace korvane::core::lib::measurement::vex {

// The backend's sensor type codes (0 unknown, 1 pH ... 6 BOD, 7 still initialising).
using SensorType = korvane::vex::SensorKind;

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace dto = korvane::tessaro::vex::dto;

// Availability of a wrapper: 0 not (yet) available, 1 available, 2 disconnected.
constexpr int kNotAvailable = 0;
constexpr int kAvailable = 1;
constexpr int kDisconnected = 2;

// Type code to the message number (1, 2, 3, 8, 4, 9, 256; else 0) and back.
int toProtoSensorType(int typeCode);
int fromProtoSensorType(int protoSensorType);
smpb::CHANNEL_TYPE toChannelType(const std::string& slot);
vexpb::ConnectionState toConnectionState(int availability);
int fromConnectionState(vexpb::ConnectionState state);

smpb::SensorData toSensorData(const dto::LiveDataDto& live, int typeCode, bool forceAutoRead);
smpb::SensorData toSensorData(const proto::korvane::ds::sensorevents::UnifiedSensor& sensor);
vexpb::SensorLiveData toSensorLiveData(const dto::LiveDataDto& live, int typeCode, int availability);
vexpb::AirPressure toAirPressure(const dto::AirPressureDto& record);
vexpb::CalculationDefaultValues toCalculationDefaultValues(const dto::CalculationDefaultValuesDto& record);
dto::CalculationDefaultValuesDto toCalculationDefaultValuesDto(const vexpb::CalculationDefaultValues& message);
dto::LyrRuntimeSettingsDto toLyrRuntimeSettingsDto(const vexpb::LyrSensorRuntimeSettings& message);
vexpb::LyrSensorRuntimeSettings toLyrSensorRuntimeSettings(const dto::LyrRuntimeSettingsDto& record);

}  // namespace korvane::core::lib::measurement::vex
