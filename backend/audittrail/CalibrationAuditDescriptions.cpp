/*
 * Gives each of the two message families plain functions over the shared templates. Both families
 * use the same short message names in different protobuf packages, so the using directive inside
 * each namespace decides which type an unqualified name means. Callers choose the family by
 * namespace, while the field logic, including the rule for canceled runs, stays in one place.
 */
#include "audittrail/CalibrationAuditDescriptions.h"

namespace korvane::vex::audittrail {
using namespace proto::korvane::vex::audittrail;

AuditTrailCalibrationStarted makeCalibrationStarted(const std::string& sensorUuid,
                                                    const proto::korvane::ds::common::ItemVersionUuidPair& settings) {
    return korvane::audittrail::makeCalibrationStartedOf<AuditTrailCalibrationStarted>(sensorUuid, settings);
}

// With the status "canceled" the result argument is ignored, so a caller without a result can pass
// an empty pair.
AuditTrailCalibrationFinished makeCalibrationFinished(const std::string& status,
                                                      const proto::korvane::ds::common::ItemVersionUuidPair& result) {
    return korvane::audittrail::makeCalibrationFinishedOf<AuditTrailCalibrationFinished>(status, result);
}
}  // namespace korvane::vex::audittrail

namespace korvane::tessaro::audittrail {
using namespace proto::korvane::tessaro::audittrail;

AuditTrailCalibrationStarted makeCalibrationStarted(const std::string& sensorUuid,
                                                    const proto::korvane::ds::common::ItemVersionUuidPair& settings) {
    return korvane::audittrail::makeCalibrationStartedOf<AuditTrailCalibrationStarted>(sensorUuid, settings);
}

AuditTrailCalibrationFinished makeCalibrationFinished(const std::string& status,
                                                      const proto::korvane::ds::common::ItemVersionUuidPair& result) {
    return korvane::audittrail::makeCalibrationFinishedOf<AuditTrailCalibrationFinished>(status, result);
}
}  // namespace korvane::tessaro::audittrail
