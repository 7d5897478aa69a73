#pragma once

// Runtime settings of optical oxygen sensors and BOD probes: the fitted cap, the slope
// adjustment found for it, t90 and the sensor that provides the salinity. Cached per sensor;
// the cap code of a BOD probe is kept in its "runtimeSettings.json".

#include "store/JsonSupport.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace sensorstore {

inline constexpr const char* kOxygenCapModelName = "Optical Oxygen Cap";
// Why settings that name another cap than the one fitted are refused.
inline constexpr const char* kWrongCapData = "wrong cap data";

// A runtime-settings write decided on settings the sensor no longer holds: nothing is written.
struct SettingsChangedSinceRead : std::runtime_error {
    SettingsChangedSinceRead() : std::runtime_error("settings changed since they were read") {}
};

struct SensorRuntimeSettings {
    double slopeAdjust = 0;
    double t90 = 0;
    std::string capName;
    std::string capSerial;
    std::string salinityProvidingSensor;
    std::string capCoeffs;
};

SensorRuntimeSettings loadRuntimeSettings(const std::string& sensorId);
JsonDocument runtimeSettingsToJson(const std::string& sensorId, const SensorRuntimeSettings& settings);
void runtimeSettingsJson(const std::string& sensorId, JsonDocument& document);
void storeRuntimeSettings(const std::string& sensorId, const JsonValue& document);

// The cache lock; the settings documents hold it while they talk to an oxygen sensor.
std::mutex& runtimeSettingsMutex();
// Makes sure the cache holds an entry for the sensor (an empty one) and returns a copy of
// its salinity provider; to be called with the lock held.
std::string ensureRuntimeEntryLocked(const std::string& sensorId);
void setSalinityProviderLocked(const std::string& sensorId, const std::string& provider);
// Forgets every cached entry, as a restart does.
void resetRuntimeSettingsCache();

}  // namespace sensorstore
