/*
 * Builds the protobuf messages that describe a calibration's start and its end. Two templates hold
 * the field logic once for message types that share setter names, and the functions in the vex and
 * tessaro namespaces bind them to concrete types. Each call returns a new message by value and
 * keeps no state.
 */
#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_tessaro_audittrail.pb.h"
#include "korvane_vex_audittrail.pb.h"

#include <string>

// Descriptions of the calibration start and end entries, for callers that log them.
namespace korvane::audittrail {

// Works for a message type that has these two fields; another type fails to compile. The settings
// pair is assigned without a check, so the field counts as present even when its ids are empty.
template <class Started>
Started makeCalibrationStartedOf(const std::string& sensorUuid,
                                 const proto::korvane::ds::common::ItemVersionUuidPair& settings) {
    Started message;
    message.set_sensor_uuid(sensorUuid);
    *message.mutable_settingsuuidpair() = settings;
    return message;
}

// The result pair is left out when the calibration was "canceled" (exact text).
template <class Finished>
Finished makeCalibrationFinishedOf(const std::string& status,
                                   const proto::korvane::ds::common::ItemVersionUuidPair& result) {
    Finished message;
    message.set_status(status);
    // The comparison is case-sensitive: "Canceled" or an empty status still stores the pair, while
    // "canceled" leaves the field unset and its has_ accessor false.
    if (status != "canceled") *message.mutable_calibrationresultuuidpair() = result;
    return message;
}

}  // namespace korvane::audittrail

namespace korvane::vex::audittrail {
proto::korvane::vex::audittrail::AuditTrailCalibrationStarted makeCalibrationStarted(
    const std::string& sensorUuid, const proto::korvane::ds::common::ItemVersionUuidPair& settings);
proto::korvane::vex::audittrail::AuditTrailCalibrationFinished makeCalibrationFinished(
    const std::string& status, const proto::korvane::ds::common::ItemVersionUuidPair& result);
}  // namespace korvane::vex::audittrail

namespace korvane::tessaro::audittrail {
proto::korvane::tessaro::audittrail::AuditTrailCalibrationStarted makeCalibrationStarted(
    const std::string& sensorUuid, const proto::korvane::ds::common::ItemVersionUuidPair& settings);
proto::korvane::tessaro::audittrail::AuditTrailCalibrationFinished makeCalibrationFinished(
    const std::string& status, const proto::korvane::ds::common::ItemVersionUuidPair& result);
}  // namespace korvane::tessaro::audittrail
