// Wire-form facts of the platform schemas that peers and stored data rely on.
#include "korvane_core_system_ns_message.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <gtest/gtest.h>

namespace status = proto::korvane::ds::status;
namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

TEST(SchemaWire, SuccessfulRequestStatusIsTwoBytesAndFailedOneIsEmpty) {
    status::RequestStatus ok;
    ok.set_successfull(true);
    EXPECT_EQ(ok.SerializeAsString(), std::string("\x08\x01", 2));

    status::RequestStatus failed;
    failed.set_successfull(false);
    EXPECT_TRUE(failed.SerializeAsString().empty());
}

TEST(SchemaWire, OptionalFieldsKeepPresenceOfDefaultsAndSingularOnesDoNot) {
    status::Error withEmptyDetail;
    withEmptyDetail.set_debuginfo("");
    status::Error parsed;
    ASSERT_TRUE(parsed.ParseFromString(withEmptyDetail.SerializeAsString()));
    EXPECT_TRUE(parsed.has_debuginfo());
    EXPECT_FALSE(status::Error().has_debuginfo());
    EXPECT_EQ(withEmptyDetail.SerializeAsString(), std::string("\x52\x00", 2));  // field 10, empty

    common::ItemVersionUuidPair pair;
    pair.set_itemuuid("");
    pair.set_versionuuid("");
    EXPECT_EQ(pair.SerializeAsString(), std::string("\x12\x00", 2));  // only the optional field 2
}

TEST(SchemaWire, VersionHeaderHasNoFieldFive) {
    common::VersionHeader header;
    header.set_itemuuid("i");
    header.set_name("n");
    EXPECT_EQ(header.SerializeAsString(), std::string("\x0a\x01i\x12\x01n", 6));

    header.set_version("1");
    header.set_createdbyuseruuid("u");
    EXPECT_EQ(header.SerializeAsString(), std::string("\x0a\x01i\x12\x01n\x22\x01" "1\x32\x01u", 12));
}

TEST(SchemaWire, UndeclaredFieldNumbersSurviveAsUnknownFields) {
    // ItemVersionCompact declares no field 1; a writer that sent one must not lose it.
    const std::string withFieldOne("\x0a\x01x\x12\x01v", 6);
    common::ItemVersionCompact compact;
    ASSERT_TRUE(compact.ParseFromString(withFieldOne));
    EXPECT_EQ(compact.item_version_uuid(), "v");
    // Known fields are written first, then the preserved unknown one.
    EXPECT_EQ(compact.SerializeAsString(), std::string("\x12\x01v\x0a\x01x", 6));
}

TEST(SchemaWire, EnumerationsAreOpen) {
    um::ExtendedStatus undeclared;
    ASSERT_TRUE(undeclared.ParseFromString(std::string("\x08\x09", 2)));
    EXPECT_EQ(static_cast<int>(undeclared.status()), 9);
    EXPECT_EQ(undeclared.SerializeAsString(), std::string("\x08\x09", 2));

    // The power button event is value 0, so it is absent on the wire and still read back.
    proto::korvane::ds::systemservice::SystemEventNotification event;
    event.set_event(proto::korvane::ds::systemservice::kPowerButtonPressed);
    EXPECT_TRUE(event.SerializeAsString().empty());
}

TEST(SchemaWire, InvalidUtf8StringsFailToParse) {
    const std::string badText("\x12\x02\xc3\x28", 4);  // Error.text with a broken sequence
    status::Error error;
    EXPECT_FALSE(error.ParseFromString(badText));
}

TEST(SchemaWire, TheTwoStatusPairsAreDifferentTypes) {
    EXPECT_EQ(status::RequestStatus::descriptor()->full_name(), "proto.korvane.ds.status.RequestStatus");
    EXPECT_EQ(proto::korvane::system::RequestStatus::descriptor()->full_name(), "proto.korvane.system.RequestStatus");
    // The system pair has no presence on its error text.
    proto::korvane::system::Error error;
    error.set_text("");
    EXPECT_TRUE(error.SerializeAsString().empty());
}
