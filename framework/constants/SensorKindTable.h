#pragma once

#include <array>
#include <string_view>

// Every numbering and spelling of a sensor kind, one row per kind of the sensor manager. The
// schemas' SensorType and SENSOR_TYPE, the touch interface's SensorDeviceType and the sensor
// store's eType share one number (typeCode); the backend's kind codes (kindCode) and the sensor
// adapter's class codes (adapterClass) are numbered apart. Every conversion between them reads
// this table; nothing compares numbers of two numberings directly.
namespace korvane::constants {

struct SensorKindRow {
    int typeCode;                   // SensorType, SENSOR_TYPE, SensorDeviceType, eType
    int kindCode;                   // the backend's kind (0 where it has none)
    int adapterClass;               // the sensor adapter's class code (0 where it reports none)
    std::string_view typeName;      // the sensor manager's type name ("" where it has none)
    std::string_view alias;         // a second name the sensor manager's lists use ("" none)
    std::string_view settingsKind;  // the sensor store's settings kind
    std::string_view settingsPath;  // the sensor manager's settings route segment ("" none)
    // The AutoRead's main value: parameter, mode and unit; an empty mode and unit stand for the
    // live record's own measurement mode (turbidity reads in the unit it measures in).
    std::string_view mainParameter;
    std::string_view mainMode;
    std::string_view mainUnit;
};

inline constexpr int kSensorTypeUnknown = 0;
inline constexpr int kSensorTypePh = 1;
inline constexpr int kSensorTypeLyr = 2;
inline constexpr int kSensorTypeConductivity = 3;
inline constexpr int kSensorTypeTurbidity = 4;
inline constexpr int kSensorTypeBalance = 5;
inline constexpr int kSensorTypeAirPressure = 6;
inline constexpr int kSensorTypeTemperature = 7;
inline constexpr int kSensorTypeOrp = 8;
inline constexpr int kSensorTypeBod = 9;
inline constexpr int kSensorTypeInitializing = 256;

inline constexpr std::string_view kNoSettingsKind = "settings";

inline constexpr std::array<SensorKindRow, 11> kSensorKinds{{
    {kSensorTypeUnknown, 0, 0, "", "", kNoSettingsKind, "", "", "", ""},
    {kSensorTypePh, 1, 1, "pH", "", "phSettings", "ph", "pH", "Voltage", "mV"},
    {kSensorTypeLyr, 2, 3, "LYR_Oxygen", "O2", "lyrSettings", "lyr", "DissolvedOxygen", "PartialPressure", "mbar"},
    {kSensorTypeConductivity, 3, 2, "Conductivity", "Cond", "condSettings", "conductivity", "Conductivity", "Conductance",
     "\u00b5S"},
    {kSensorTypeTurbidity, 5, 5, "Turbidity", "", "turbiditySettings", "turbidity", "Turbidity", "", ""},
    {kSensorTypeBalance, 0, 0, "Balance", "", kNoSettingsKind, "", "", "", ""},
    {kSensorTypeAirPressure, 0, 0, "Barometer", "", kNoSettingsKind, "", "", "", ""},
    {kSensorTypeTemperature, 0, 0, "", "", kNoSettingsKind, "", "", "", ""},
    {kSensorTypeOrp, 4, 6, "ORP", "", "orpSettings", "orp", "ORP", "ORP", "mV"},
    {kSensorTypeBod, 6, 7, "Ralvix_Oxygen", "", "kelRalvikSettings", "kelRalvik", "DissolvedOxygen", "PartialPressure",
     "mbar"},
    {kSensorTypeInitializing, 7, 9, "UNINITIALIZED", "", kNoSettingsKind, "", "", "", ""},
}};

// The row of a number of one numbering; the unknown row (the first) when none has it.
constexpr const SensorKindRow& sensorKindRowOfType(int typeCode) {
    for (const auto& row : kSensorKinds)
        if (row.typeCode == typeCode) return row;
    return kSensorKinds[0];
}

constexpr const SensorKindRow& sensorKindRowOfKind(int kindCode) {
    for (const auto& row : kSensorKinds)
        if (row.kindCode == kindCode) return row;
    return kSensorKinds[0];
}

constexpr const SensorKindRow& sensorKindRowOfAdapterClass(int adapterClass) {
    for (const auto& row : kSensorKinds)
        if (adapterClass != 0 && row.adapterClass == adapterClass) return row;
    return kSensorKinds[0];
}

// The row of a type name, compared exactly; with aliases, a second name counts too.
constexpr const SensorKindRow& sensorKindRowOfName(std::string_view name, bool aliases = false) {
    for (const auto& row : kSensorKinds)
        if (!name.empty() && (row.typeName == name || (aliases && row.alias == name))) return row;
    return kSensorKinds[0];
}

}  // namespace korvane::constants
