// The product-event registry, the calibration descriptions and the stored event labels.
#include "audittrail/AuditEventNames.h"
#include "audittrail/AuditEventRegistrations.h"
#include "audittrail/AuditEventRegistry.h"
#include "audittrail/CalibrationAuditDescriptions.h"

#include "korvane_datastructures_common.pb.h"

#include <gtest/gtest.h>

namespace at = proto::korvane::ds::audittrail;
using proto::korvane::ds::common::ItemVersionUuidPair;

// The registry is shared by the whole process and has no way to remove a label, so what is
// registered here stays visible to tests that run later in it.
TEST(AuditEventRegistry, StartUpRegistrationsAndTheirPrototypes) {
    korvane::tessaro::audittrail::registerAuditEvents();
    auto& registry = AuditEventRegistry::instance();
    EXPECT_TRUE(registry.isRegistered("Calibration Started"));
    // Labels match by exact text, including case.
    EXPECT_FALSE(registry.isRegistered("calibration started"));
    EXPECT_FALSE(registry.isRegistered("Login"));
    EXPECT_EQ(registry.prototypeFor("Login"), nullptr);
    // Compares addresses: the registry hands back the very pointer it was given, and
    // default_instance() refers to the same object on each call.
    EXPECT_EQ(registry.prototypeFor("Buffer Deleted"), &ItemVersionUuidPair::default_instance());
    EXPECT_EQ(registry.prototypeFor("Method Setting Updated"), &ItemVersionUuidPair::default_instance());
    // The full name includes the package, which tells the vex message from the tessaro one with
    // the same short name.
    EXPECT_EQ(registry.prototypeFor("LYR Check Finished")->GetDescriptor()->full_name(),
              "proto.korvane.vex.audittrail.AuditTrailCalibrationFinished");

    // Again with the same prototype: no change; with another: the first one stays.
    registry.registerEvent("Buffer Created", &ItemVersionUuidPair::default_instance());
    registry.registerEvent("Buffer Created", &at::AuditTrailStatusMessage::default_instance());
    EXPECT_EQ(registry.prototypeFor("Buffer Created"), &ItemVersionUuidPair::default_instance());
    registry.registerEvent("", &ItemVersionUuidPair::default_instance());
    EXPECT_FALSE(registry.isRegistered(""));
}

TEST(AuditEventRegistry, CalibrationFinishedLeavesThePairOutOnlyWhenCanceled) {
    ItemVersionUuidPair pair;
    pair.set_itemuuid("item");
    pair.set_versionuuid("version");
    EXPECT_FALSE(korvane::vex::audittrail::makeCalibrationFinished("canceled", pair).has_calibrationresultuuidpair());
    EXPECT_FALSE(korvane::tessaro::audittrail::makeCalibrationFinished("canceled", pair).has_calibrationresultuuidpair());
    // Near misses of the exact text "canceled": a capital letter, another status and an empty one
    // must all keep the pair.
    for (const char* status : {"Canceled", "passed", ""}) {
        const auto message = korvane::tessaro::audittrail::makeCalibrationFinished(status, pair);
        // Reading an unset submessage yields its default with an empty version, so this check
        // fails if the pair was left out.
        EXPECT_EQ(message.calibrationresultuuidpair().versionuuid(), "version") << status;
        EXPECT_EQ(message.status(), status);
    }
    const auto started = korvane::vex::audittrail::makeCalibrationStarted("sensor", pair);
    EXPECT_EQ(started.sensor_uuid(), "sensor");
    EXPECT_EQ(started.settingsuuidpair().itemuuid(), "item");
}

// The mapping is not symmetric: a lock is written as "User Updated", which reads back as an
// update, so the event type doesn't survive the round trip. The text "User Locked" is still
// understood when read.
TEST(AuditEventNames, ALockIsStoredAsAnUpdateAndUnknownNamesNoEvent) {
    std::string label;
    korvane::audittrail::auditEventName(at::kUserLocked, label);
    EXPECT_EQ(label, "User Updated");
    // The cast supplies a number for which the naming is expected to have no label of its own.
    korvane::audittrail::auditEventName(static_cast<at::EventType>(20), label);
    EXPECT_EQ(label, "Unknown");
    // Starts from a different event, so the check after the call proves that the function wrote
    // its output.
    at::EventType event = at::kAuditTrail;
    EXPECT_TRUE(korvane::audittrail::auditEventFromName(event, "User Updated"));
    EXPECT_EQ(event, at::kUserUpdate);
    EXPECT_TRUE(korvane::audittrail::auditEventFromName(event, "User Locked"));
    EXPECT_EQ(event, at::kUserLocked);
    // A failed lookup must leave the output alone, so the event keeps kUserLocked from the
    // successful call before it.
    EXPECT_FALSE(korvane::audittrail::auditEventFromName(event, "Unknown"));
    EXPECT_EQ(event, at::kUserLocked);
}
