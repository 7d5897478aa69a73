/*
 * Defines a plain struct for each sensor kind and declares the functions that fill it from JSON
 * and render it back. The member initialisers are the defaults, so a freshly constructed record is
 * already complete, and a reader then changes only what it finds, apart from isOnDefault.
 * measurementMode has its own codes in each struct: 1 is Voltage for pH but SAL for conductivity.
 */
#pragma once

// The settings record of every sensor kind and its JSON codecs: readers overlay a JSON object
// onto a record (validating every value), writers render a whole object.

#include "store/JsonSupport.h"

#include <cstdint>

namespace sensorstore {

struct PhSettings {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 0 pH, 1 Voltage
    int32_t precision = 2;
    int32_t calIntervalInDays = 7;
};

struct OrpSettings {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 0 ORP, 1 SHEP
    int32_t referenceElectrolyte = 1;
    bool referenceGiven = false;
};

struct TurbiditySettings {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 0 FNU, 1 NTU
    int32_t precision = 1;
    // Set once a precision was read from JSON. While it is false and the record isn't on default,
    // encoding the menu word leaves the stored precision bits alone.
    bool precisionGiven = false;
    int32_t calIntervalInDays = 30;
};

struct OxygenSettings {
    bool isOnDefault = true;
    int32_t measurementMode = -1;  // 0 partial pressure, 1 saturation, -1 concentration
    // Matters only with measurementMode 1, where true stands for "Saturation" and false for
    // "SaturationNormalized".
    bool notNormalized = false;
    float t90 = 30.0f;
    bool salinityAdjust = false;
    bool salinityFromSensor = false;
    double salinity = 0.0;
    int32_t calIntervalInDays = 180;
};

struct CondSettings {
    bool isOnDefault = true;
    int32_t measurementMode = 0;     // 0 Conductivity, 1 SAL, 2 TDS, 3 Resistivity
    int32_t enTempCompensation = 2;  // 0 Linear, 2 Non-linear, 4 None
    int32_t referenceTemp = 25;
    double compensationFactorPerKelvin = 0.02;
    bool useManualSetCellConstant = true;
    double manualSetCellConstant = 0.475;
    double TDSFactor = 1.0;
    bool automaticCalibSupported = true;
    double defaultCellConstant = 0.475;
    // The two limits for manualSetCellConstant. Set them before condSettingsFromJson runs, because
    // it checks against them and doesn't read them.
    double minCellConstant = 0.45;
    double maxCellConstant = 0.5;
    int32_t calIntervalInDays = 180;
};

bool isWithinRange(double value, double min, double max);

void phSettingsFromJson(const JsonValue& object, PhSettings& record);
void orpSettingsFromJson(const JsonValue& object, OrpSettings& record);
void turbiditySettingsFromJson(const JsonValue& object, TurbiditySettings& record);
void oxygenSettingsFromJson(const JsonValue& object, OxygenSettings& record, bool allowNormalized);
void lyrSettingsFromJson(const JsonValue& object, OxygenSettings& record);
void ralvikSettingsFromJson(const JsonValue& object, OxygenSettings& record);
void condSettingsFromJson(const JsonValue& object, CondSettings& record);

JsonDocument phSettingsToJson(const PhSettings& record);
JsonDocument orpSettingsToJson(const OrpSettings& record);
JsonDocument turbiditySettingsToJson(const TurbiditySettings& record);
JsonDocument lyrSettingsToJson(const OxygenSettings& record);
JsonDocument ralvikSettingsToJson(const OxygenSettings& record);
JsonDocument condSettingsToJson(const CondSettings& record);

}  // namespace sensorstore
