#pragma once

#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/WirelessState.h"

#include <string>
#include <vector>

// Operations on the registered wireless centrals: one named central, or all of them.

bool WIRELESS_GetSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry);
bool WIRELESS_GetSensorInfo(const std::string& sensorId, VEX_WIRELESS_SENSOR_ENTRY& entry, const std::string& centralId);
bool WIRELESS_GetAdapterInfo(const std::string& centralId, VEX_SENSOR_IDENTITY& identity);
bool WIRELESS_StartScan();
bool WIRELESS_StartScan(const std::string& centralId);
bool WIRELESS_GetScanState(int& seconds);
bool WIRELESS_GetScanState(int& seconds, const std::string& centralId);
bool WIRELESS_ConnectSensor(const std::string& sensorId);
bool WIRELESS_ConnectSensor(const std::string& sensorId, const std::string& centralId);
bool WIRELESS_DisconnectSensor(const std::string& sensorId);
bool WIRELESS_DisconnectSensor(const std::string& sensorId, const std::string& centralId);
bool WIRELESS_GetKnownSensors(std::vector<std::string>& ids);
bool WIRELESS_GetKnownSensors(std::vector<std::string>& ids, const std::string& centralId);
