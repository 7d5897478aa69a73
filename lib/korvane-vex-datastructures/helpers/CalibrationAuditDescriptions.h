#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>

#include "korvane_datastructures_common.pb.h"
#include "korvane_vex_audittrail.pb.h"

// Descriptions of the audit entries about sensor calibrations: the two builders, the message
// type each calibration label is bound to, and the stored JSON form.
namespace korvane::vex {

using AuditTrailCalibrationStarted = proto::korvane::vex::audittrail::AuditTrailCalibrationStarted;
using AuditTrailCalibrationFinished = proto::korvane::vex::audittrail::AuditTrailCalibrationFinished;
using ItemVersionUuidPair = proto::korvane::ds::common::ItemVersionUuidPair;

namespace calibration_audit_labels {
inline constexpr const char* kCalibrationStarted = "Calibration Started";
inline constexpr const char* kLyrCheckStarted = "LYR Check Started";
inline constexpr const char* kCalibrationFinished = "Calibration Finished";
inline constexpr const char* kLyrCheckFinished = "LYR Check Finished";
}  // namespace calibration_audit_labels

// The status word of a calibration that produced no result.
inline constexpr const char* kCalibrationCanceledStatus = "canceled";

// sensor_uuid and a present settings pair whose versionUuid is marked present.
AuditTrailCalibrationStarted makeCalibrationStartedDescription(const std::string& sensorUuid,
                                                               const ItemVersionUuidPair& settings);

// status and, unless the status is exactly "canceled", a present result pair whose
// versionUuid is marked present.
AuditTrailCalibrationFinished makeCalibrationFinishedDescription(const std::string& status,
                                                                 const ItemVersionUuidPair& result);

// The description type of the four calibration labels; null for every other label.
const google::protobuf::Descriptor* calibrationDescriptionType(const std::string& productEvent);

// Stored form: the compact JSON form of the description.
std::string calibrationDescriptionJson(const google::protobuf::Message& description);

// Reads a stored description back as the type its label is bound to; null when the label is
// not a calibration label or the text does not parse.
std::unique_ptr<google::protobuf::Message> readCalibrationDescription(
    const std::string& productEvent, const std::string& json);

}  // namespace korvane::vex
