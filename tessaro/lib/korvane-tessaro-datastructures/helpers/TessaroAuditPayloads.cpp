/*
 * Fills the audit messages for the start and the end of a calibration from plain strings, naming
 * settings and results by item and version identifier.
 */
#include "helpers/TessaroAuditPayloads.h"

namespace korvane::tessaro {

AuditTrailCalibrationStarted calibrationStartedPayload(const std::string& sensorUuid, const std::string& settingItemUuid,
                                                       const std::string& settingVersionUuid)
{
    AuditTrailCalibrationStarted payload;
    payload.set_sensor_uuid(sensorUuid);
    payload.mutable_settingsuuidpair()->set_itemuuid(settingItemUuid);
    payload.mutable_settingsuuidpair()->set_versionuuid(settingVersionUuid);
    return payload;
}

AuditTrailCalibrationFinished calibrationFinishedPayload(const std::string& status, const std::string& resultItemUuid,
                                                         const std::string& resultVersionUuid)
{
    AuditTrailCalibrationFinished payload;
    payload.set_status(status);
    // Calling the mutable accessor creates the pair, so "canceled" must skip it for the pair to
    // stay absent, even when result identifiers were passed. "Canceled" with a capital would still
    // carry it.
    if (status != "canceled") {
        payload.mutable_calibrationresultuuidpair()->set_itemuuid(resultItemUuid);
        payload.mutable_calibrationresultuuidpair()->set_versionuuid(resultVersionUuid);
    }
    return payload;
}

} // namespace korvane::tessaro
