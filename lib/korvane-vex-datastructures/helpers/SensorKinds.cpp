#include "helpers/SensorKinds.h"

#include <array>
#include <utility>

namespace korvane::vex {

namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {

// The BOD probe's SensorType by its number: the end test's older copy of the schema does not
// declare kSensor_Bod, and the enumeration is open.
constexpr SensorType kSensorBod = static_cast<SensorType>(9);

struct KindRow {
  SensorKind kind;
  SensorType sensorType;
  SensorMessageType messageType;
};

// One row per backend kind; Other maps to the unknown value of both enumerations.
constexpr std::array<KindRow, 8> kKindTable{{
    {SensorKind::Other, vexpb::kSensor_Unknown, smpb::TYPE_UNKNOWN},
    {SensorKind::Ph, vexpb::kSensor_Ph, smpb::TYPE_PH},
    {SensorKind::Oxygen, vexpb::kSensor_Lyr, smpb::TYPE_LYR},
    {SensorKind::Conductivity, vexpb::kSensor_Conductivity, smpb::TYPE_CONDUCTIVITY},
    {SensorKind::Orp, vexpb::kSensor_Orp, smpb::TYPE_ORP},
    {SensorKind::Turbidity, vexpb::kSensor_Turbidity, smpb::TYPE_TURBIDITY},
    {SensorKind::Bod, kSensorBod, smpb::TYPE_RALVIX},
    {SensorKind::Uninitialized, vexpb::kSensor_Initializing, smpb::TYPE_INITIALIZING},
}};

constexpr std::array<std::pair<std::string_view, SensorKind>, 9> kKindNames{{
    {"pH", SensorKind::Ph},
    {"O2", SensorKind::Oxygen},
    {"LYR_Oxygen", SensorKind::Oxygen},
    {"Cond", SensorKind::Conductivity},
    {"Conductivity", SensorKind::Conductivity},
    {"ORP", SensorKind::Orp},
    {"Turbidity", SensorKind::Turbidity},
    {"Ralvix_Oxygen", SensorKind::Bod},
    {"UNINITIALIZED", SensorKind::Uninitialized},
}};

struct TypeNameRow {
  std::string_view name;
  SensorType sensorType;
  SensorMessageType messageType;
};

// The sensor manager's type names; the temperature sensor has none.
constexpr std::array<TypeNameRow, 9> kTypeNames{{
    {"pH", vexpb::kSensor_Ph, smpb::TYPE_PH},
    {"LYR_Oxygen", vexpb::kSensor_Lyr, smpb::TYPE_LYR},
    {"Conductivity", vexpb::kSensor_Conductivity, smpb::TYPE_CONDUCTIVITY},
    {"Turbidity", vexpb::kSensor_Turbidity, smpb::TYPE_TURBIDITY},
    {"Balance", vexpb::kSensor_Balance, smpb::TYPE_BALANCE},
    {"Barometer", vexpb::kSensor_AirPressure, smpb::TYPE_AIRPRESSURE},
    {"ORP", vexpb::kSensor_Orp, smpb::TYPE_ORP},
    {"Ralvix_Oxygen", kSensorBod, smpb::TYPE_RALVIX},
    {"UNINITIALIZED", vexpb::kSensor_Initializing, smpb::TYPE_INITIALIZING},
}};

// SensorType and SENSOR_TYPE value by value, for the copies that keep every declared kind.
constexpr std::array<std::pair<SensorType, SensorMessageType>, 11> kTypePairs{{
    {vexpb::kSensor_Unknown, smpb::TYPE_UNKNOWN},
    {vexpb::kSensor_Ph, smpb::TYPE_PH},
    {vexpb::kSensor_Lyr, smpb::TYPE_LYR},
    {vexpb::kSensor_Conductivity, smpb::TYPE_CONDUCTIVITY},
    {vexpb::kSensor_Turbidity, smpb::TYPE_TURBIDITY},
    {vexpb::kSensor_Balance, smpb::TYPE_BALANCE},
    {vexpb::kSensor_AirPressure, smpb::TYPE_AIRPRESSURE},
    {vexpb::kSensor_Temperature, smpb::TYPE_TEMPERATURE},
    {vexpb::kSensor_Orp, smpb::TYPE_ORP},
    {kSensorBod, smpb::TYPE_RALVIX},
    {vexpb::kSensor_Initializing, smpb::TYPE_INITIALIZING},
}};

const KindRow& rowOf(SensorKind kind) {
  for (const auto& row : kKindTable) {
    if (row.kind == kind) return row;
  }
  return kKindTable[0];
}

}  // namespace

int sensorKindCode(SensorKind kind) { return static_cast<int>(kind); }

SensorKind sensorKindFromCode(int code) {
  for (const auto& row : kKindTable) {
    if (static_cast<int>(row.kind) == code) return row.kind;
  }
  return SensorKind::Other;
}

SensorKind sensorKindFromTypeName(std::string_view typeName) {
  for (const auto& [name, kind] : kKindNames) {
    if (name == typeName) return kind;
  }
  return SensorKind::Other;
}

SensorType sensorTypeFromKind(SensorKind kind) { return rowOf(kind).sensorType; }

SensorKind sensorKindFromSensorType(int sensorType) {
  for (const auto& row : kKindTable) {
    if (row.sensorType == sensorType) return row.kind;
  }
  return SensorKind::Other;
}

SensorMessageType sensorMessageTypeFromKind(SensorKind kind) { return rowOf(kind).messageType; }

SensorKind sensorKindFromSensorMessageType(int sensorMessageType) {
  for (const auto& row : kKindTable) {
    if (row.messageType == sensorMessageType) return row.kind;
  }
  return SensorKind::Other;
}

SensorMessageType sensorMessageTypeFromEventSensorType(int sensorType) {
  return sensorMessageTypeFromKind(sensorKindFromSensorType(sensorType));
}

SensorMessageType sensorMessageTypeFromWirelessType(int sensorType) {
  for (const auto& [vexType, messageType] : kTypePairs) {
    if (vexType == sensorType) return messageType;
  }
  return smpb::TYPE_UNKNOWN;
}

SensorType sensorTypeFromSensorMessageType(int sensorMessageType) {
  for (const auto& [vexType, messageType] : kTypePairs) {
    if (messageType == sensorMessageType) return vexType;
  }
  return vexpb::kSensor_Unknown;
}

SensorType sensorTypeFromTypeName(std::string_view typeName) {
  for (const auto& row : kTypeNames) {
    if (row.name == typeName) return row.sensorType;
  }
  return vexpb::kSensor_Unknown;
}

std::string typeNameFromSensorMessageType(int sensorMessageType) {
  for (const auto& row : kTypeNames) {
    if (row.messageType == sensorMessageType) return std::string(row.name);
  }
  return "UNKNOWN";
}

SensorKind sensorKindFromSettingsCase(int settingsCase) {
  constexpr int kFirstCase = 10;
  constexpr int kLastCase = 15;
  if (settingsCase < kFirstCase || settingsCase > kLastCase) return SensorKind::Other;
  return sensorKindFromCode(settingsCase - 9);
}

}  // namespace korvane::vex
