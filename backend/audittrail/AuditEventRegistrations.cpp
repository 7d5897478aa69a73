/*
 * Ties audit event labels to the protobuf message type that belongs to each, in the single
 * registry behind AuditEventRegistry::instance(). registerAuditEvents runs the calibration and
 * transfer registrations and adds one label of its own, so its callers need not call those two
 * themselves.
 */
#include "audittrail/AuditEventRegistrations.h"

#include "audittrail/AuditEventRegistry.h"

#include "constants/AuditEventLabels.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_vex_audittrail.pb.h"

namespace korvane::audittrail {

namespace {
// Labels that share one message type; a label added here is registered by the loop below.
const char* const ITEM_VERSION_EVENTS[] = {
    "Calibration Settings Update", "Buffer Created",    "Buffer Updated",   "Buffer Deleted",
    "Bufferset Created",           "Bufferset Updated", "Bufferset Deleted",
};
}  // namespace

void registerCalibrationAuditEvents() {
    using namespace proto::korvane::vex::audittrail;
    auto& registry = AuditEventRegistry::instance();
    // The registry is given a pointer to the generated default instance, which lives as long as
    // the program, so nobody has to free it.
    registry.registerEvent("Calibration Started", &AuditTrailCalibrationStarted::default_instance());
    registry.registerEvent("LYR Check Started", &AuditTrailCalibrationStarted::default_instance());
    registry.registerEvent("Calibration Finished", &AuditTrailCalibrationFinished::default_instance());
    registry.registerEvent("LYR Check Finished", &AuditTrailCalibrationFinished::default_instance());
    for (const char* label : ITEM_VERSION_EVENTS)
        registry.registerEvent(label, &proto::korvane::ds::common::ItemVersionUuidPair::default_instance());
}

void registerTransferAuditEvents() {
    AuditEventRegistry::instance().registerEvent(constants::AUDIT_EVENT_SYSTEM_IMPORT_REFUSED,
                                                 &proto::korvane::ds::audittrail::AuditTrailStatusMessage::default_instance());
}

}  // namespace korvane::audittrail

namespace korvane::tessaro::audittrail {

void registerAuditEvents() {
    // Spelled out from korvane, because a bare audittrail:: would name the tessaro namespace here.
    korvane::audittrail::registerCalibrationAuditEvents();
    korvane::audittrail::registerTransferAuditEvents();
    AuditEventRegistry::instance().registerEvent(
        "Method Setting Updated", &proto::korvane::ds::common::ItemVersionUuidPair::default_instance());
}

}  // namespace korvane::tessaro::audittrail
