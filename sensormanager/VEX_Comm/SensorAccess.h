#pragma once

#include "VEX_Comm/SensorState.h"

#include <cstdint>
#include <string>

// The rest of the sensor manager names a wired sensor by its identifier; these functions
// look it up in the sensor table and forward to its state. An unknown identifier gives
// false (or 0) and sends nothing.

bool VEX_IsSensorPresent(const std::string& id);
int VEX_GetSensorChannel(const std::string& id);
int VEX_GetSensorIdentity(const std::string& id, VEX_SENSOR_IDENTITY& identity);
bool VEX_GetMeasurement(const std::string& id, VEX_MEASUREMENT& measurement);
bool VEX_GetMeasurementValues(const std::string& id, float& value, float& temperature);
bool VEX_IsAutoReadActive(const std::string& id);
bool VEX_IsAutoReadRequested(const std::string& id);
bool VEX_SetAutoRead(const std::string& id, bool active, bool clear);
void VEX_SetMeasurementPause(const std::string& id, int pause);

// Calibration history record n (0 = newest) into record; n + 1 when there is one, else 0.
int VEX_GetCalibrationRecord1(const std::string& id, uint8_t (&record)[160], int n);
int VEX_GetCalibrationRecord2(const std::string& id, uint8_t (&record)[64], int n);
int VEX_GetCalibrationRecord3(const std::string& id, uint8_t (&record)[48], int n);
// The turbidity record is 36 bytes; the caller's record may be larger (40 bytes).
int VEX_GetCalibrationRecord4(const std::string& id, uint8_t (&record)[40], int n);
int VEX_GetCalibrationRecord9(const std::string& id, uint8_t (&record)[52], int n);

bool VEX_SetSensorAlias(const std::string& id, const std::string& alias);

// Per-parameter operations: the state's result, false for an unknown identifier.
bool VEX_GetCalibrationBlock(const std::string& id, uint8_t (&block)[160]);
bool VEX_WriteCalibrationBlock(const std::string& id, const uint8_t (&block)[160]);
bool VEX_PhSaveCal(const std::string& id, const uint8_t (&record)[160]);
bool VEX_GetPhSettings(const std::string& id, PhSettingsRecord& settings);
bool VEX_PhSaveSettings(const std::string& id, const PhSettingsRecord& settings);
bool VEX_LyrSaveCal(const std::string& id, const uint8_t (&record)[64]);
bool VEX_GetLyrSettings(const std::string& id, LyrCapInfo& info);
bool VEX_SetLyrSlope(const std::string& id, float slope);
bool VEX_SetLyrT90(const std::string& id, float t90);
bool VEX_IsNewCapDetected(const std::string& id);
bool VEX_IsStatusFlagSet(const std::string& id);
bool VEX_GetCondSettings(const std::string& id, CondSettingsRecord& settings);
bool VEX_CondSaveSettings(const std::string& id, const CondSettingsRecord& settings);
bool VEX_CondSaveCal(const std::string& id, const uint8_t (&record)[48]);
bool VEX_GetTurbSettings(const std::string& id, TurbiditySettingsRecord& settings);
bool VEX_TurbSaveSettings(const std::string& id, const TurbiditySettingsRecord& settings);
bool VEX_TurbStartCal(const std::string& id, VT_CALSETTING& setting);
bool VEX_TurbStartCalPoint(const std::string& id, int point, float standard);
bool VEX_TurbReadCalQuality(const std::string& id, VEX_VT_CALDATA& quality);
bool VEX_TurbCompleteCal(const std::string& id, int completedSeconds);
bool VEX_TurbCancelCal(const std::string& id);
bool VEX_TurbCalFactoryReset(const std::string& id);
bool VEX_TurbStoreCalibration(const std::string& id, const uint8_t (&record)[36]);
bool VEX_TurbSetCalibratedInMenu(const std::string& id, int calibrated);
// True when the poll succeeds and the low 12 bits of the flags are not all set.
bool VEX_TurbMeasurementFlagsValid(const std::string& id, uint64_t& flags);
bool VEX_RalvixReadCapData(const std::string& id, std::string& cap, std::string& serial, std::string& coeffs);
bool VEX_RalvixWriteCapCoeffs(const std::string& id, const std::string& coeffs);
bool VEX_RalvixReadFactoryT0(const std::string& id, float& value);
bool VEX_RalvixReadCurrentPhase(const std::string& id, float& value);
bool VEX_RalvixUncalibrate(const std::string& id);
bool VEX_RalvixWriteZeroPhase(const std::string& id, float value);
bool VEX_RalvixWriteDoSat(const std::string& id, float value);
bool VEX_RalvixWriteBaroPressure(const std::string& id, float value);
bool VEX_RalvixStoreCalibration(const std::string& id, const uint8_t (&record)[52]);
bool VEX_RalvixPollMeasurementFlags(const std::string& id, VEX_MEASUREMENT& pair, uint64_t& flags);

// Identifier as a C string; a null pointer raises std::logic_error as std::string does.
inline std::string SensorIdFrom(const char* id) { return std::string(id); }
