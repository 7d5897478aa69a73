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

bool VEX_IsStatusFlagSet(const std::string& id);
bool VEX_RalvixPollMeasurementFlags(const std::string& id, VEX_MEASUREMENT& pair, uint64_t& flags);
bool VEX_TurbMeasurementFlagsValid(const std::string& id, uint64_t& flags);

// Identifier as a C string; a null pointer raises std::logic_error as std::string does.
inline std::string SensorIdFrom(const char* id) { return std::string(id); }
