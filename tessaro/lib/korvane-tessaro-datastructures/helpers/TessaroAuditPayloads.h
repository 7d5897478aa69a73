#pragma once

#include <string>

#include "korvane_tessaro_audittrail.pb.h"

// Detail payloads of the calibration audit entries in the instrument's own package.
namespace korvane::tessaro {

using AuditTrailCalibrationStarted = proto::korvane::tessaro::audittrail::AuditTrailCalibrationStarted;
using AuditTrailCalibrationFinished = proto::korvane::tessaro::audittrail::AuditTrailCalibrationFinished;

AuditTrailCalibrationStarted calibrationStartedPayload(const std::string& sensorUuid, const std::string& settingItemUuid,
                                                       const std::string& settingVersionUuid);

// The result pair is carried unless the status is exactly "canceled".
AuditTrailCalibrationFinished calibrationFinishedPayload(const std::string& status, const std::string& resultItemUuid,
                                                         const std::string& resultVersionUuid);

} // namespace korvane::tessaro
