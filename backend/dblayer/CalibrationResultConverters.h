#pragma once

#include <memory>
#include <string>

#include "entities/CalibrationResults.h"

#include "korvane_datastructures_calibration.pb.h"

// Conversion between a calibration result message and its item and version rows. The type is
// stored as "Ph", "Lyr", "Cond", "Turb" or "Bod"; the type's message in calib_data as its
// protobuf JSON with declared names and default values.
namespace korvane::dblayer {

using CalibrationResultMessage = proto::korvane::ds::calibration::CalibrationResult;
using CalibrationType = proto::korvane::ds::calibration::CalibrationType;

// "Unknown" for any value outside 1 to 5.
std::string ConvertCalibrationTypeToString(int type);
// Exact, case-sensitive; any other text gives 0.
CalibrationType ConvertStringToCalibrationType(const std::string& text);

// An empty message of the type's payload class; null outside 1 to 5.
std::unique_ptr<google::protobuf::Message> CalibrationPayloadOf(int type);

// Fills the version and the item its Item_id holds. For types 1 to 5 the payload is the JSON
// of calib_data's message (an empty one when calib_data is absent); false, with the version's
// payload untouched, when calib_data holds another message or the printer refuses it. Other
// types store "{}".
bool ConvertCalibrationResultProtoToOrm(const CalibrationResultMessage& message,
                                        std::shared_ptr<CalibrationResults_version>& version);

// Fills the message from the version and its item; false when a stored payload of types 1 to
// 5 does not parse.
bool ConvertCalibrationResultOrmToProto(const std::shared_ptr<CalibrationResults_version>& version,
                                        CalibrationResultMessage* message);

}  // namespace korvane::dblayer
