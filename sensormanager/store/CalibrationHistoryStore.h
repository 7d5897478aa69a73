#pragma once

// The calibration history of sensors that keep none themselves: one file per calibration in
// data directory / sensor id / "calib_v3", named "<number>_<calibration id>.json", at most ten.

#include "store/JsonSupport.h"

#include <string>
#include <vector>

namespace sensorstore {

inline constexpr const char* kCurrentCalibrationName = "currentCal";
inline constexpr const char* kInitialHmkCalibrationName = "initialHmkCal";
inline constexpr std::size_t kHistorySize = 10;

// 40 lower-case hexadecimal digits.
bool isCalibrationId(const std::string& text);

// Normalises the document in place (its payload gets "calId" first) and files it.
// Poco::JSON::JSONException for a document that does not pass its checks; Poco::Exception
// "Failed to open file for writing" when a file cannot be written.
void storeCalibration(const std::string& sensorId, JsonDocument& document);
// The calibration ids of the history, newest first.
bool listStoredCalibrations(const std::string& sensorId, std::vector<std::string>& ids);
// `name`: a calibration id, "currentCal" or "initialHmkCal". False when there is none.
bool loadCalibration(const std::string& sensorId, const std::string& name, JsonDocument& document);
bool hasInitialHmkCalibration(const std::string& sensorId);

// The numbered history files of a directory, ascending by number.
std::vector<std::string> listCalibrationFiles(const std::string& directory);
// The number before the first "_" of a file name, -1 when there is none.
int calibrationFileNumber(const std::string& path);

}  // namespace sensorstore
