#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>

#include "korvane_datastructures_calibration.pb.h"

// The payload that calib_data of a calibration result packs, selected by its calibration
// type, and the compact JSON text under which the results store keeps it.
namespace korvane::vex {

using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

// kPh PhCalibrationResultInfo, kLyr LyrCalibrationResult, kCond CondCalibrationResultInfo,
// kTurbidity TurbidityCalibrationResultInfo, kBod BodCalibrationResultInfo; null otherwise.
const google::protobuf::Descriptor* calibrationPayloadType(int calibrationType);

// An empty payload message of the type; null for types outside 1 to 5.
std::unique_ptr<google::protobuf::Message> newCalibrationPayload(int calibrationType);

// The stored text of a result's payload: calib_data unpacked into the type its calib_type
// selects and printed in the compact JSON form. A payload of another type prints as the
// empty message of the selected type; a type outside 1 to 5 stores "{}".
std::string calibrationPayloadJson(const CalibrationResult& result);

// Reads a stored payload of the given type back into calib_data (library default parse
// options). kUnknown leaves calib_data unset and succeeds; a text that does not parse leaves
// it unset and fails.
bool readCalibrationPayload(int calibrationType, const std::string& json, CalibrationResult& result);

}  // namespace korvane::vex
