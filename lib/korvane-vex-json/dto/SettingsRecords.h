/*
 * Declares the settings records, which convert themselves with toJson and fromJson and nest a
 * SensorSettingInfoDto for the sensor's identity. isOnDefault decides what is sent: when it is
 * true, only that flag goes out in the payload and the other fields stay behind.
 */
#pragma once

#include "dto/SensorManagerRecords.h"

#include <optional>

// A sensor's user settings, one record per parameter. "sensor" is only read.
namespace korvane::tessaro::vex::dto {

struct PhSettingsDto : JsonUtil {
    // False until set or read, so a fresh record sends its other fields too, zeros and empty
    // strings included.
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    int32_t calIntervalInDays = 0;
    int32_t precision_ph = 0;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct LyrSettingsDto : JsonUtil {
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    double t90 = 0.0;
    bool salinityAdjust = false;
    bool salinityFromSensor = false;
    // Empty means that no value is set, which differs from a set 0.0. Sent only with
    // salinityAdjust true and salinityFromSensor false.
    std::optional<double> salinity;
    int32_t calIntervalInDays = 0;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct CondSettingsDto : JsonUtil {
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    std::string referenceTemp;
    std::string enTempCompensation;
    double compensationFactorPerKelvin = 0.0;
    bool useManualSetCellConstant = false;
    // Filled by fromJson and left out by toJson, like defaultCellConstant, minCellConstant and
    // maxCellConstant.
    bool automaticCalibSupported = false;
    double defaultCellConstant = 0.0;
    double minCellConstant = 0.0;
    double maxCellConstant = 0.0;
    int32_t calIntervalInDays = 0;
    // Sent through roundedCellConstant; the field itself is not changed by that.
    double manualSetCellConstant = 0.0;
    double TDSFactor = 0.0;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct OrpSettingsDto : JsonUtil {
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct TurbSettingsDto : JsonUtil {
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    int32_t calIntervalInDays = 0;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodSettingsDto : JsonUtil {
    bool isOnDefault = false;
    std::string sensorName;
    std::string measurementMode;
    bool salinityAdjust = false;
    bool salinityFromSensor = false;
    // Follows the same sending rule as the salinity of LyrSettingsDto.
    std::optional<double> salinity;
    int32_t calIntervalInDays = 0;
    SensorSettingInfoDto sensor;
    KORVANE_JSON_RECORD_OPERATIONS
};

// The nested "sensor" object when it is one; its problems count, its result does not.
void readSensorInfo(const JsonValue& payload, SensorSettingInfoDto& sensor, JsonErrors& errors);

// A cell constant as sent: three decimal places, halves away from zero; 0.0 when not finite.
double roundedCellConstant(double value);

}  // namespace korvane::tessaro::vex::dto
