// Producer rules of the request status and the version headers of versioned records.
#include "datastructures/RequestStatusCodes.h"
#include "datastructures/VersionHeaders.h"

#include "TimeZoneGuard.h"

#include <gtest/gtest.h>


using namespace korvane::datastructures;
namespace status = proto::korvane::ds::status;
namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

// The stored text is the kind of failure followed by the caller's own text. A lost connection is
// the one kind with code 502; the others share 500 and are told apart by enum_code.
TEST(RequestStatusRules, DatabaseFailuresAreClassifiedByKind) {
    struct Case {
        DbFailure failure;
        int code;
        status::ErrorCode enumCode;
        const char* text;
    };
    const Case cases[] = {
        {DbFailure::Connection, 502, status::kDbConnectionError, "Db: Connection Error. (Transaction can not be started)"},
        {DbFailure::Statement, 500, status::kDbStatementError, "Db: Statement Error. (Transaction can not be started)"},
        {DbFailure::Transaction, 500, status::kDbTransactionError, "Db: Transaction Error. (Transaction can not be started)"},
        {DbFailure::Other, 500, status::kDbError, "Db: Unknown Error. (Transaction can not be started)"},
    };
    for (const auto& c : cases) {
        status::RequestStatus s;
        // Starts as a success, so the check below proves that setDbFailure turns the flag off
        // itself.
        s.set_successfull(true);
        setDbFailure(s, c.failure, "(Transaction can not be started)", "driver says no");
        EXPECT_FALSE(s.successfull());
        EXPECT_EQ(s.error().code(), c.code);
        EXPECT_EQ(s.error().enum_code(), c.enumCode);
        EXPECT_EQ(s.error().text(), c.text);
        EXPECT_EQ(s.error().error_source(), "dblayer");
        EXPECT_EQ(s.error().debuginfo(), "driver says no");
    }
}

// The caller's text is empty here, which leaves the space after the full stop in the result. The
// optional fields must be absent, not merely empty.
TEST(RequestStatusRules, SettingsLayerFailuresCarryNoSourceOrDetail) {
    status::RequestStatus s;
    setSettingsDbFailure(s, DbFailure::Statement, "");
    EXPECT_EQ(s.error().code(), 500);
    EXPECT_EQ(s.error().text(), "Db: Statement Error. ");
    EXPECT_FALSE(s.error().has_error_source());
    EXPECT_FALSE(s.error().has_enum_code());
    EXPECT_FALSE(s.error().has_debuginfo());
}

TEST(RequestStatusRules, SuccessAndOutcomeEnumerationsSetNoError) {
    status::RequestStatus s;
    // The failure comes first so that setSuccess has an error to remove; a success that kept it
    // would contradict itself.
    setFailure(s, "Settings not found", error_code::kSettingsNotFound);
    EXPECT_EQ(s.error().code(), 404);
    setSuccess(s);
    EXPECT_TRUE(s.successfull());
    EXPECT_FALSE(s.has_error());

    proto::korvane::ds::datatransfer::DataTransferResponse transfer;
    // A refused transfer is reported through statustype alone: the flag is false but no error is
    // attached, so readers cannot rely on has_error to detect a failure.
    setDataTransferOutcome(transfer, common::kNoUserPermission);
    EXPECT_FALSE(transfer.status().successfull());
    EXPECT_FALSE(transfer.status().has_error());
    EXPECT_EQ(transfer.statustype(), common::kNoUserPermission);
    // The same message is used again, so the flag has to be set in both directions and not just
    // cleared.
    setDataTransferOutcome(transfer, common::kNoError);
    EXPECT_TRUE(transfer.status().successfull());

    proto::korvane::ds::devicereset::DeviceResetResponse reset;
    setDeviceResetOutcome(reset, proto::korvane::ds::devicereset::kNotSupported);
    EXPECT_FALSE(reset.status().successfull());
    EXPECT_EQ(dataTransferStatusText(common::kFileTampered), "File is tampered.");
    // The value 42 has no text of its own and gets the fallback, so a code from a newer peer can
    // still be shown.
    EXPECT_EQ(dataTransferStatusText(static_cast<common::DataTransferStatusType>(42)), "Unknown error occurred.");
}

TEST(RequestStatusRules, UserManagementCodesTravelInTheExtendedStatus) {
    status::RequestStatus s;
    // The database error is set first and the user management code added after it. The second call
    // must leave the first one's error in place, because it holds the cause.
    setDbFailure(s, DbFailure::Statement, "", "x");
    setUserManagementStatus(s, um::kErrorDb);
    EXPECT_FALSE(s.successfull());
    EXPECT_EQ(s.error().code(), 500);  // the database layer's error stays
    EXPECT_EQ(userManagementStatus(s), um::kErrorDb);

    status::RequestStatus expired;
    // This code travels with a successful status, so a caller that looks at the flag alone would
    // miss it and has to read userManagementStatus too.
    setUserManagementStatus(expired, um::kPasswordIsNotValid);
    EXPECT_TRUE(expired.successfull());
    EXPECT_EQ(userManagementStatus(expired), um::kPasswordIsNotValid);
    // A status without a user management code gives an empty result, not a code of zero.
    EXPECT_FALSE(userManagementStatus(status::RequestStatus()));
}

// The text is counted as a number, so "9" becomes "10". Signs, fractions, leading spaces and an
// empty text give no result instead of a guessed version.
TEST(VersionHeaders, NextVersionCountsInDecimal) {
    EXPECT_EQ(nextVersionText("1"), "2");
    EXPECT_EQ(nextVersionText("9"), "10");
    EXPECT_EQ(nextVersionText("99"), "100");
    for (const char* bad : {"", "-1", "1.0", "x", " 1"}) EXPECT_FALSE(nextVersionText(bad)) << bad;
}

// The canonical form is lower case without braces. Braces are accepted as a pair only, and the
// dashes and the full length are required.
TEST(VersionHeaders, IdentifiersAreReadInEitherForm) {
    const std::string plain = "92b29708-4434-4bf8-93cf-384e53858ab2";
    EXPECT_EQ(canonicalUuidText(plain), plain);
    EXPECT_EQ(canonicalUuidText("{92B29708-4434-4BF8-93CF-384E53858AB2}"), plain);
    EXPECT_TRUE(sameUuid(plain, "{" + plain + "}"));
    for (const char* bad : {"", "{}", "92b29708443443bf893cf384e53858ab2", "92b29708-4434-4bf8-93cf-384e53858ab", "{92b29708-4434-4bf8-93cf-384e53858ab2",
                            "g2b29708-4434-4bf8-93cf-384e53858ab2"})
        EXPECT_FALSE(canonicalUuidText(bad)) << bad;
    // Texts that are no identifiers do not match even when equal, so two records without an id are
    // not taken for the same one.
    EXPECT_FALSE(sameUuid("", ""));

    const std::string braced = newUuidText(true);
    // 36 characters plus the two braces.
    ASSERT_EQ(braced.size(), 38u);
    EXPECT_TRUE(canonicalUuidText(braced));
    EXPECT_EQ(newUuidText(false).size(), 36u);
    EXPECT_NE(newUuidText(false), newUuidText(false));
}

TEST(VersionHeaders, CreateAndUpdateFillTheHeader) {
    common::VersionHeader header;
    header.set_name("Lab");
    // The acting user must be in the header before the call: fillCreatedHeader has no parameter
    // for it and copies this field to the editor.
    header.set_createdbyuseruuid("acting");
    fillCreatedHeader(header, "item", "v1", "2024-03-05T14:07:09+0100");
    EXPECT_EQ(header.version(), "1");
    EXPECT_EQ(header.itemuuid(), "item");
    EXPECT_EQ(header.itemversionuuid(), "v1");
    EXPECT_EQ(header.createdatts(), "2024-03-05T14:07:09+0100");
    EXPECT_EQ(header.editedatts(), header.createdatts());
    EXPECT_EQ(header.editedbyuseruuid(), "acting");

    // Nine makes the step to two digits visible in the next version.
    header.set_version("9");
    ASSERT_TRUE(fillNewVersionHeader(header, "v10", "editor", "2024-03-06T08:00:00+0100"));
    EXPECT_EQ(header.version(), "10");
    EXPECT_EQ(header.itemversionuuid(), "v10");
    EXPECT_EQ(header.editedbyuseruuid(), "editor");
    EXPECT_EQ(header.createdatts(), "2024-03-05T14:07:09+0100");

    header.set_version("broken");
    // The version is checked before anything is written, so a header with an unreadable version
    // keeps its old version id.
    EXPECT_FALSE(fillNewVersionHeader(header, "v11", "editor", "now"));
    EXPECT_EQ(header.itemversionuuid(), "v10");
}

// Creator and editor are the same built-in user, and both times are equal. No version id is given,
// so has_itemversionuuid tells such a header from one filled by fillCreatedHeader.
TEST(VersionHeaders, FactoryRecordsCarryTheBuiltInCreatorAndTime) {
    const auto header = factoryHeader("cccccccc-0000-1000-e000-000000000000", "AuditTrailSettings");
    EXPECT_EQ(header.version(), "1");
    EXPECT_EQ(header.createdbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
    EXPECT_EQ(header.editedbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
    EXPECT_EQ(header.createdatts(), "2023-12-15T12:09:37+0000");
    EXPECT_EQ(header.editedatts(), "2023-12-15T12:09:37+0000");
    EXPECT_FALSE(header.has_itemversionuuid());
}

TEST(VersionHeaders, RecordTimeIsLocalWithAFourDigitOffset) {
    // The guard puts the former zone back when the test ends. Without it the expected texts would
    // depend on the machine's own zone.
    TimeZoneGuard zone(TimeZoneGuard::BERLIN);
    // Summer time adds two hours to 12:05:09. The January value below is midnight UTC and gets one
    // hour, so the offset follows the date and is not fixed.
    EXPECT_EQ(recordTimeText(1719835509), "2024-07-01T14:05:09+0200");  // 12:05:09 UTC
    EXPECT_EQ(recordTimeText(1704067200), "2024-01-01T01:00:00+0100");
}
