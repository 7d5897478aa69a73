#pragma once

// A sensor's settings of one kind as JSON text, kept entirely in the sensor manager's files
// and runtime-settings cache.

#include "store/JsonSupport.h"

#include <string>

namespace sensorstore {

bool getSettingsByKind(const std::string& sensorId, const std::string& kind, const std::string& format,
                       std::string& out);
bool setSettingsByKind(const std::string& sensorId, const std::string& kind, const std::string& format,
                       const std::string& text);

void storePhSettings(const std::string& sensorId, const JsonValue& request);
void storeOrpSettings(const std::string& sensorId, const JsonValue& request);
void storeTurbiditySettings(const std::string& sensorId, const JsonValue& request);
void storeCondSettings(const std::string& sensorId, const JsonValue& request);
void storeLyrSettings(const std::string& sensorId, const JsonValue& request);
void storeRalvikSettings(const std::string& sensorId, const JsonValue& request);

}  // namespace sensorstore
