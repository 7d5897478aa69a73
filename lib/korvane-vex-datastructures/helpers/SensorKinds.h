#pragma once

#include <string>
#include <string_view>

#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensors_messages.pb.h"

// The backend's view of the sensor kinds: SensorKind (the backend's own kind codes, 1 pH ...
// 7 not yet identified, 0 other) and the schemas' SensorType and SENSOR_TYPE (numbered alike).
// Every crossing reads the one table of kinds (constants/SensorKindTable.h); numbers of two
// numberings are never compared with each other.
namespace korvane::vex {

using SensorType = proto::korvane::ds::measurement::vex::SensorType;
using SensorMessageType = proto::korvane::ds::sensorsmessages::SENSOR_TYPE;

enum class SensorKind : int {
  kUnknown = 0,
  kPh = 1,
  kLyr = 2,
  kConductivity = 3,
  kOrp = 4,
  kTurbidity = 5,
  kBod = 6,
  kUninitialized = 7,
};

// Kind code as an int, and back; codes outside 0 to 7 are kUnknown.
int sensorKindCode(SensorKind kind);
SensorKind sensorKindFromCode(int code);

// The backend's kind from the sensor manager's type name ("pH", "O2", "LYR_Oxygen", ...).
SensorKind sensorKindFromTypeName(std::string_view typeName);

// Backend kind <-> SensorType (sensor events, wireless sensors).
SensorType sensorTypeFromKind(SensorKind kind);
SensorKind sensorKindFromSensorType(int sensorType);

// Backend kind <-> SENSOR_TYPE (sensor data records, settings payloads).
SensorMessageType sensorMessageTypeFromKind(SensorKind kind);
SensorKind sensorKindFromSensorMessageType(int sensorMessageType);

// A sensor event's SensorType reduced to SENSOR_TYPE through the backend's kinds: 1, 2, 3, 4,
// 8, 9 and 256 are kept, every other value (balance, air pressure, temperature) is unknown.
SensorMessageType sensorMessageTypeFromEventSensorType(int sensorType);

// A wireless scan entry's eType as SENSOR_TYPE, value by value; undeclared numbers are unknown.
SensorMessageType sensorMessageTypeFromWirelessType(int sensorType);
// The reverse, value by value; undeclared numbers are kSensor_Unknown.
SensorType sensorTypeFromSensorMessageType(int sensorMessageType);

// The sensor manager's type name of a SensorType ("pH", "LYR_Oxygen", ... "UNINITIALIZED"),
// and the SensorType of a type name; names it does not know give kSensor_Unknown / "UNKNOWN".
SensorType sensorTypeFromTypeName(std::string_view typeName);
std::string typeNameFromSensorMessageType(int sensorMessageType);

// The sensor-settings oneof: its case number minus 9 is the backend's kind (10 pH ... 15 BOD);
// an unset or unknown case gives kUnknown.
SensorKind sensorKindFromSettingsCase(int settingsCase);

}  // namespace korvane::vex
