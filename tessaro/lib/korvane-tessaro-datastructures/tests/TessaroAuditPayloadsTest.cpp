/*
 * Covers the audit trail payloads for a calibration that starts or finishes: which ids they carry,
 * when the result ids are left out, and under which type name they are packed.
 */
#include "helpers/TessaroAuditPayloads.h"

#include "korvane_vex_audittrail.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/any.pb.h>
#include <google/protobuf/util/json_util.h>

using namespace korvane::tessaro;

TEST(TessaroAuditPayloads, StartedCarriesBothSettingIds)
{
    const auto payload = calibrationStartedPayload("s", "i", "v");
    EXPECT_EQ(payload.sensor_uuid(), "s");
    EXPECT_EQ(payload.settingsuuidpair().itemuuid(), "i");
    EXPECT_EQ(payload.settingsuuidpair().versionuuid(), "v");
}

TEST(TessaroAuditPayloads, FinishedPairOnlyUnlessCanceled)
{
    std::string json;
    const auto canceled = calibrationFinishedPayload("canceled", "i", "v");
    EXPECT_FALSE(canceled.has_calibrationresultuuidpair());
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(canceled, &json).ok());
    // The status stands alone; even an empty id pair would show up as another member.
    EXPECT_EQ(json, "{\"status\":\"canceled\"}");
    // Only the exact text "canceled" drops the pair, so another case or spelling keeps it.
    for (const char* status : {"Canceled", "cancelled", "done"}) {
        EXPECT_TRUE(calibrationFinishedPayload(status, "i", "v").has_calibrationresultuuidpair()) << status;
    }
    const auto empty = calibrationFinishedPayload("done", "", "");
    // 0x12 is the tag of field 2 with a length-delimited value (2 * 8 + 2 = 18). The pair is thus
    // written even when both ids are empty, unlike in the canceled case.
    EXPECT_NE(empty.SerializeAsString().find('\x12'), std::string::npos);
}

TEST(TessaroAuditPayloads, DoesNotUnpackIntoTheSensorPackageTwin)
{
    google::protobuf::Any any;
    any.PackFrom(calibrationStartedPayload("s", "i", "v"));
    EXPECT_EQ(any.type_url(), "type.googleapis.com/proto.korvane.tessaro.audittrail.AuditTrailCalibrationStarted");
    // The twin has the same short name but another package. Unpacking compares full names, so it
    // is refused.
    proto::korvane::vex::audittrail::AuditTrailCalibrationStarted twin;
    EXPECT_FALSE(any.UnpackTo(&twin));
}
