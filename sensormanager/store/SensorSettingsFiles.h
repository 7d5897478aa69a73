#pragma once

// The settings a sensor manager keeps itself, read from the sensor's "settings.json" with
// the defaults of each kind where the file is missing, unusable or says "isOnDefault".

#include "store/SensorSettingsRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sensorstore {

// Conductivity defaults with the cell constants of a product code (none: the first row).
CondSettings condDefaultsForProductCode(std::optional<uint16_t> productCode);

PhSettings readPhSettings(const std::string& sensorId);
OrpSettings readOrpSettings(const std::string& sensorId);
OxygenSettings readLyrSettings(const std::string& sensorId);
OxygenSettings readRalvikSettings(const std::string& sensorId);
CondSettings readCondSettings(const std::string& sensorId);
TurbiditySettings readTurbiditySettings(const std::string& sensorId);

// The JSON views: the writer's object for the read record with the stored "sensorName".
void phSettingsJson(const std::string& sensorId, JsonDocument& document);
void orpSettingsJson(const std::string& sensorId, JsonDocument& document);
void turbiditySettingsJson(const std::string& sensorId, JsonDocument& document);
void condSettingsJson(const std::string& sensorId, JsonDocument& document);
void lyrSettingsJson(const std::string& sensorId, JsonDocument& document);
void ralvikSettingsJson(const std::string& sensorId, JsonDocument& document);

}  // namespace sensorstore
