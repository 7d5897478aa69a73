/*
 * Translates between the backend's sensor kinds, the two schema enums, type names and settings
 * case numbers. Each table lookup fetches one row by kind, type or name and then casts the wanted
 * column to the result's enum. The compile-time checks tie the schema numbers to the table's,
 * which is what lets a single type column serve both enums. The functions hold no state and can be
 * called in any order.
 */
#include "helpers/SensorKinds.h"

#include "constants/SensorKindTable.h"

namespace korvane::vex {

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {

namespace table = korvane::constants;

// The schemas number their kinds as the table does.
static_assert(vexpb::kSensor_Unknown == table::kSensorTypeUnknown && smpb::TYPE_UNKNOWN == table::kSensorTypeUnknown);
static_assert(vexpb::kSensor_Ph == table::kSensorTypePh && smpb::TYPE_PH == table::kSensorTypePh);
static_assert(vexpb::kSensor_Lyr == table::kSensorTypeLyr && smpb::TYPE_LYR == table::kSensorTypeLyr);
static_assert(vexpb::kSensor_Conductivity == table::kSensorTypeConductivity &&
              smpb::TYPE_CONDUCTIVITY == table::kSensorTypeConductivity);
static_assert(vexpb::kSensor_Turbidity == table::kSensorTypeTurbidity &&
              smpb::TYPE_TURBIDITY == table::kSensorTypeTurbidity);
static_assert(vexpb::kSensor_Balance == table::kSensorTypeBalance && smpb::TYPE_BALANCE == table::kSensorTypeBalance);
static_assert(vexpb::kSensor_AirPressure == table::kSensorTypeAirPressure &&
              smpb::TYPE_AIRPRESSURE == table::kSensorTypeAirPressure);
static_assert(vexpb::kSensor_Temperature == table::kSensorTypeTemperature &&
              smpb::TYPE_TEMPERATURE == table::kSensorTypeTemperature);
static_assert(vexpb::kSensor_Orp == table::kSensorTypeOrp && smpb::TYPE_ORP == table::kSensorTypeOrp);
static_assert(smpb::TYPE_RALVIX == table::kSensorTypeBod);  // the end test's older schema lacks kSensor_Bod
static_assert(vexpb::kSensor_Initializing == table::kSensorTypeInitializing &&
              smpb::TYPE_INITIALIZING == table::kSensorTypeInitializing);

// The casts check nothing at run time. The assertions above cover typeCode only, so the values of
// SensorKind and the table's kind codes must be kept in step by hand.
SensorKind kindOf(const table::SensorKindRow& row) { return static_cast<SensorKind>(row.kindCode); }
SensorType sensorTypeOf(const table::SensorKindRow& row) { return static_cast<SensorType>(row.typeCode); }
SensorMessageType messageTypeOf(const table::SensorKindRow& row) {
  return static_cast<SensorMessageType>(row.typeCode);
}

}  // namespace

int sensorKindCode(SensorKind kind) { return static_cast<int>(kind); }

SensorKind sensorKindFromCode(int code) { return kindOf(table::sensorKindRowOfKind(code)); }

// This lookup passes true as second argument while sensorTypeFromTypeName leaves it at its
// default, so do not assume that both treat every name alike.
SensorKind sensorKindFromTypeName(std::string_view typeName) {
  return kindOf(table::sensorKindRowOfName(typeName, true));
}

SensorType sensorTypeFromKind(SensorKind kind) { return sensorTypeOf(table::sensorKindRowOfKind(sensorKindCode(kind))); }

SensorKind sensorKindFromSensorType(int sensorType) { return kindOf(table::sensorKindRowOfType(sensorType)); }

SensorMessageType sensorMessageTypeFromKind(SensorKind kind) {
  return messageTypeOf(table::sensorKindRowOfKind(sensorKindCode(kind)));
}

SensorKind sensorKindFromSensorMessageType(int sensorMessageType) {
  return kindOf(table::sensorKindRowOfType(sensorMessageType));
}

// The detour through the kind is deliberate: a type without a backend kind of its own, such as
// balance, comes out as unknown. The direct lookup in sensorMessageTypeFromWirelessType would keep
// it.
SensorMessageType sensorMessageTypeFromEventSensorType(int sensorType) {
  return sensorMessageTypeFromKind(sensorKindFromSensorType(sensorType));
}

SensorMessageType sensorMessageTypeFromWirelessType(int sensorType) {
  return messageTypeOf(table::sensorKindRowOfType(sensorType));
}

SensorType sensorTypeFromSensorMessageType(int sensorMessageType) {
  return sensorTypeOf(table::sensorKindRowOfType(sensorMessageType));
}

SensorType sensorTypeFromTypeName(std::string_view typeName) {
  return sensorTypeOf(table::sensorKindRowOfName(typeName));
}

std::string typeNameFromSensorMessageType(int sensorMessageType) {
  const auto name = table::sensorKindRowOfType(sensorMessageType).typeName;
  // A row without a name is reported as "UNKNOWN", so the caller never gets an empty text.
  return name.empty() ? "UNKNOWN" : std::string(name);
}

SensorKind sensorKindFromSettingsCase(int settingsCase) {
  constexpr int kFirstCase = 10;
  constexpr int kLastCase = 15;
  // The bounds are needed before the subtraction: case 16 would become 7, which is kUninitialized
  // and not kUnknown. Within them, 10 gives 1 (pH) and 15 gives 6 (BOD).
  if (settingsCase < kFirstCase || settingsCase > kLastCase) return SensorKind::kUnknown;
  return sensorKindFromCode(settingsCase - 9);
}

}  // namespace korvane::vex
