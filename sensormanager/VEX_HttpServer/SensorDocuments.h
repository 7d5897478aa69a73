#pragma once

// The read-only documents of the API: sensor list, per-sensor document, live data, air
// pressure and wireless status, with the names they use.

#include "VEX_HttpServer/ApiJson.h"
#include "sensors/SensorManager.h"

#include <string>

std::string GetSensorTypeName(const ISensorStatic& identity);
std::string GetSensorTypeName(int32_t typeCode);
// The desired text ("connected"/"unconnected") and the actual state text; returns the flag.
bool GetConnectionTexts(ISensorManager& manager, const std::string& id, std::string& desired, std::string& actual);
std::string ConnectionStateText(int state);
std::string AbortReasonText(int reason);

int WriteSensorList(std::string& text);
void WriteSensorDocument(ISensor& sensor, std::string& text, const std::string& payloadType,
                         const std::string& payloadVersion);
void WriteParameters(ISensor& sensor, JsonWriter& writer);
int WriteSensorLiveData(const std::string& id, std::string& text);
int WriteAirPressure(std::string& text);
int WriteWirelessStatus(std::string& text);
// One wireless sensor entry object into an open writer.
void WriteWirelessSensorEntry(ISensorManager& manager, const ISensorStatic& identity, JsonWriter& writer);
