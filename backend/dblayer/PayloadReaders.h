#pragma once

#include <string>

#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"

// Readers of JSON documents into messages, and the measurement-result payload. None reports a
// failure: a text that does not parse leaves the target as it was.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

// The sensor manager's pH calibration document into info's payload; every key optional,
// booleans true only for the literal true, null numbers 0.
void convert_phCalibrationResult_json_to_proto(const std::string& json,
                                               proto::korvane::ds::phcal::PhCalibrationResultInfo* info);

// pH settings written with the settings message's own field names, packed into the reply.
void convert_phSensorSettings_json_to_proto(const std::string& json,
                                            proto::korvane::ds::sensorsetting::SensorSettingResponse* reply);

// A settings document of a "pH" or "LYR_Oxygen" sensor, packed into the reply.
void convert_sensorSettings_json_to_proto(const std::string& json,
                                          proto::korvane::ds::sensorsetting::SensorSettingResponse* reply);

// Appends the payload of the results to text.
void convert_measurementResults_proto_to_json(const proto::korvane::ds::measurement::MeasurementResults& results,
                                              std::string& text);
// Adds what a payload of version "1" holds to the response's measurementResults.
void convert_measurementResults_json_to_proto(const std::string& text,
                                              proto::korvane::ds::measurement::MeasurementResultsResponse* response);

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
