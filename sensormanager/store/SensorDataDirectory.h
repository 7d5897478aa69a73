#pragma once

// The sensor manager's data directory and the JSON files of its sensors.

#include "store/JsonSupport.h"

#include <string>

namespace sensorstore {

inline constexpr const char* kSensorManagerDirName = "korvane-probelinkd";
inline constexpr const char* kSettingsDirName = "settings";
inline constexpr const char* kHistoryDirName = "calib_v3";
inline constexpr const char* kSettingsFileName = "settings.json";
inline constexpr const char* kRuntimeSettingsFileName = "runtimeSettings.json";
inline constexpr const char* kInitialHmkFileName = "initialHmkCal.json";

// The data directory, without a trailing separator. Until start-up (or a test) sets it, the
// directory of the sensor manager below the application configuration directory. Every call
// checks that it is a directory and creates it when it is not (as prepare does).
std::string sensorManagerDataDirectory();
void setSensorManagerDataDirectory(const std::string& path);
// Creates the data directory when it is missing (through the platform script on the
// instrument). Called at start; false (and a line on standard error) on failure.
bool prepareSensorManagerDataDirectory();

// A sensor id names a directory only when it matches [A-Za-z0-9._-]+ and is not "." or "..".
bool isValidSensorId(const std::string& sensorId);
// data directory / sensor id / sub-directory; Poco::InvalidArgumentException for a bad id.
std::string sensorSubDirectory(const std::string& sensorId, const char* subDirectory);

// Reads data directory / id / "settings" / file (null: "settings.json"). False when the file
// cannot be opened or does not parse; the document is then left as it was.
bool readSensorJsonFile(const std::string& sensorId, JsonDocument& document, const char* fileName = nullptr);
// Writes the document pretty-printed, through a temporary file renamed over the old one.
// Poco::Exception "Failed to open file for writing" when the file cannot be written.
void writeSensorJsonFile(const std::string& sensorId, const JsonValue& document, const char* fileName = nullptr);

// Reads or writes one JSON file at a path; the writer creates missing directories.
bool readJsonFile(const std::string& path, JsonDocument& document);
void writeJsonFile(const std::string& path, const JsonValue& document);

// Copies the source's "sensorName" into the target document (replaced or appended).
void copySensorName(JsonDocument& target, const JsonValue& source);
// Copies the "sensorName" stored in the sensor's settings file, when there is one.
void loadStoredSensorName(const std::string& sensorId, JsonDocument& document);

}  // namespace sensorstore
