// Conversion tables of audit events, user-management names, network shares and settings.
#include "datastructures/AuditEventLabels.h"
#include "datastructures/NetworkShareNaming.h"
#include "datastructures/SettingsTables.h"
#include "datastructures/UserManagementNames.h"

#include "korvane_datastructures_common.pb.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane::datastructures;
namespace at = proto::korvane::ds::audittrail;
namespace um = proto::korvane::ds::usermanagement;
namespace ns = proto::korvane::system::ns;

TEST(AuditEventLabels, EveryPlatformEventHasItsOwnLabelBothWays) {
    // Walks the enumeration through its descriptor, so an event added to the proto file without a
    // label fails here without any change to the test.
    const auto* type = at::EventType_descriptor();
    std::set<std::string> labels;
    for (int i = 0; i < type->value_count(); ++i) {
        const int number = type->value(i)->number();
        const std::string label = auditEventLabel(number);
        EXPECT_NE(label, "Unknown") << number;
        // The insertion fails for a label already seen; two events sharing one could not be told
        // apart when read back.
        EXPECT_TRUE(labels.insert(label).second) << label;
        EXPECT_EQ(auditEventFromLabel(label), number) << label;
    }
    // Must be raised together with the enumeration when an event is added.
    EXPECT_EQ(labels.size(), 24u);
    EXPECT_EQ(auditEventLabel(at::kUserLocked), "User Locked");
    EXPECT_EQ(auditEventLabel(at::kRoleUpdated), "Role Changed");
    EXPECT_EQ(auditEventLabel(at::kDateTimeError), "Error");
    // None of these numbers is a value of EventType, or the loop above would have failed on its
    // label. They must read as Unknown.
    for (int unlabelled : {8, 16, 20, 21, 33, 36, -1}) EXPECT_EQ(auditEventLabel(unlabelled), "Unknown");
    // Reverse lookup is exact in case, and neither Unknown nor a product's own label counts as a
    // platform event.
    for (const char* text : {"Unknown", "user locked", "", "Buffer Created"}) EXPECT_FALSE(auditEventFromLabel(text));
}

TEST(AuditEventLabels, StoredLabelsSeparatePlatformAndProductEvents) {
    at::AuditTrail entry;
    entry.set_event(at::kUserLocked);
    EXPECT_EQ(storedEventLabel(entry), "User Locked");
    entry.set_product_event("Buffer Created");
    // The product event wins even though the platform event is still set to kUserLocked.
    EXPECT_EQ(storedEventLabel(entry), "Buffer Created");

    at::AuditTrail read;
    applyStoredEventLabel(read, "Buffer Created");
    EXPECT_EQ(read.product_event(), "Buffer Created");
    // A product label leaves event reading kUserCreated, so readers must look at product_event
    // first or they would take the entry for a created user.
    EXPECT_EQ(read.event(), at::kUserCreated);
    applyStoredEventLabel(read, "System Import Refused");
    EXPECT_EQ(read.product_event(), "System Import Refused");
    EXPECT_EQ(read.event(), at::kSystemDataImported) << "a refused import reads as of the import's kind";
    applyStoredEventLabel(read, "User Locked");
    // The same message is used again, so a platform label must also clear the product text left by
    // the call before; otherwise the old text would win when the entry is stored.
    EXPECT_EQ(read.event(), at::kUserLocked);
    EXPECT_TRUE(read.product_event().empty());
}

TEST(AuditEventLabels, DescriptionTypeFollowsTheEvent) {
    const auto* pair = proto::korvane::ds::common::ItemVersionUuidPair::descriptor();
    const auto* statusMessage = at::AuditTrailStatusMessage::descriptor();
    // Descriptors are compared by address, which works because a generated type has a single
    // descriptor in the process.
    for (int e : {0, 1, 2, 3, 4, 5, 17, 31}) EXPECT_EQ(platformDescriptionType(e), pair) << e;
    for (int e : {6, 7, 19, 24}) EXPECT_EQ(platformDescriptionType(e), statusMessage) << e;
    EXPECT_EQ(platformDescriptionType(18), at::AuditTrailDateTimeUpdated::descriptor());
    // A null pointer means that the event has no description type here, so callers must test for
    // it; 99 stands for numbers outside the enumeration.
    for (int e : {22, 23, 25, 26, 27, 28, 29, 30, 32, 34, 35, 99}) EXPECT_EQ(platformDescriptionType(e), nullptr) << e;
}

TEST(UserManagementNames, PolicyAndAuthEventNamesConvertExactly) {
    EXPECT_EQ(policyTypeName(um::kRegistrationRulesPolicy), "RegistrationRulesPolicy");
    EXPECT_EQ(policyTypeName(um::kLocalPasswordRulesPolicy), "LocalPasswordRulesPolicy");
    EXPECT_EQ(policyTypeName(um::kUnknownPolicy), "UnknownPolicy");
    EXPECT_EQ(policyTypeFromName("LocalPasswordRulesPolicy"), um::kLocalPasswordRulesPolicy);
    // Wrong case and a trailing blank each miss, because names are neither folded nor trimmed.
    for (const char* other : {"", "registrationrulespolicy", "UnknownPolicy "})
        EXPECT_EQ(policyTypeFromName(other), um::kUnknownPolicy) << other;

    const std::pair<um::AuthEventType, const char*> events[] = {
        {um::kLoginSuccess, "LoginSuccess"},   {um::kLoginFailure, "LoginFailure"},
        {um::kLogoutSuccess, "LogoutSuccess"}, {um::kLogoutFailure, "LogoutFailure"},
        {um::kPasswordChange, "PasswordChange"}, {um::kPasswordReset, "PasswordReset"},
    };
    for (const auto& [type, name] : events) {
        EXPECT_EQ(AuthEventTypeToString(type), name);
        EXPECT_EQ(AuthEventTypeFromString(name), type);
    }
    EXPECT_EQ(AuthEventTypeToString(0), "Unknown");
    // 7 is one past the last event, kPasswordReset at 6, and falls back to the name for unknown.
    EXPECT_EQ(AuthEventTypeToString(7), "Unknown");
    EXPECT_EQ(AuthEventTypeFromString("loginsuccess"), um::kUnknown);
}

TEST(NetworkShareNaming, MountPathAndServerAddress) {
    // Hyphens in the identifier become underscores in the directory name; the rest of the text is
    // kept.
    EXPECT_EQ(shareMountPath("0f8e2c1a-5b6d-4e7f-8a9b-0c1d2e3f4a5b"), "/mnt/0f8e2c1a_5b6d_4e7f_8a9b_0c1d2e3f4a5b");
    ns::NetowkStorageConfig config;
    config.set_ipaddress("192.168.0.5");
    config.set_path("/share/sub");
    // The configured path brings its own leading slash, so the address only puts two slashes
    // before the host.
    EXPECT_EQ(shareServerAddress(config), "//192.168.0.5/share/sub");
}

TEST(NetworkShareNaming, AccountSplitsAtTheFirstSlash) {
    struct Case {
        const char* username;
        const char* domain;
        const char* user;
    };
    // Only the first slash separates, so LAB/a/b keeps a/b as the user. A leading slash gives an
    // empty domain, the same result as no slash at all.
    for (const Case& c : {Case{"LAB/anna", "LAB", "anna"}, Case{"LAB/a/b", "LAB", "a/b"}, Case{"anna", "", "anna"},
                          Case{"/anna", "", "anna"}, Case{"", "", ""}}) {
        const ShareAccount account = splitShareAccount(c.username);
        EXPECT_EQ(account.domain, c.domain) << c.username;
        EXPECT_EQ(account.user, c.user) << c.username;
    }
    EXPECT_EQ(joinShareAccount({"LAB", "a/b"}), "LAB/a/b");
    // An empty domain is joined without a slash, so /anna, once split and joined, comes back as
    // anna.
    EXPECT_EQ(joinShareAccount({"", "anna"}), "anna");
}

TEST(NetworkShareNaming, PathEntriesAreNormalised) {
    struct Case {
        const char* entered;
        const char* stored;
    };
    // C++ escapes halve the backslashes: the third entry is typed with two before srv and two
    // before share. Each pair becomes one slash, a single backslash stays, and a leading slash is
    // added if none is there. Four backslashes give two slashes, which are not merged.
    for (const Case& c : {Case{"share", "/share"}, Case{"/share", "/share"}, Case{"\\\\srv\\\\share", "/srv/share"},
                          Case{"a\\b", "/a\\b"}, Case{"\\\\\\\\x", "//x"}}) {
        EXPECT_EQ(normalizeSharePathEntry(c.entered), c.stored) << c.entered;
    }
}

TEST(NetworkShareNaming, SharesAreFoundByExactConnectionNameAndListedWithoutPassword) {
    ns::ListReply list;
    for (const char* name : {"Lab", "lab", "Lab"}) {
        auto* share = list.add_netowrkstorageinfo();
        // The size already counts the new share, so the identifiers are Lab1, lab2 and Lab3 and
        // show which entry was found.
        share->set_uuid(std::string(name) + std::to_string(list.netowrkstorageinfo_size()));
        share->mutable_config()->set_connectionname(name);
        share->mutable_config()->mutable_credential()->set_username("anna");
        share->mutable_config()->mutable_credential()->set_password("pw");
    }
    // Two shares are named Lab; the first in list order is returned.
    EXPECT_EQ(findShareByConnectionName(list, "Lab")->uuid(), "Lab1");
    EXPECT_EQ(findShareByConnectionName(list, "lab")->uuid(), "lab2");
    EXPECT_FALSE(findShareByConnectionName(list, "LAB"));

    const auto listed = withoutPassword(list.netowrkstorageinfo(0));
    // The password field is cleared, not set to an empty text, so a receiver can tell that none
    // was sent.
    EXPECT_FALSE(listed.config().credential().has_password());
    EXPECT_EQ(listed.config().credential().username(), "anna");
}

TEST(SettingsTables, ScreenTimes) {
    EXPECT_EQ(screenTime("TWO_MIN")->minutes, 2);
    EXPECT_EQ(screenTime("SIXTY_MIN")->shownAs, "60 min");
    // NEVER is a known entry with its own flag, so code should look at off before it uses the
    // minutes.
    EXPECT_TRUE(screenTime("NEVER")->off);
    EXPECT_FALSE(screenTime("TWO_MIN")->off);
    // Names must match in case, and a time missing from the table gives an empty result, not the
    // nearest one.
    EXPECT_FALSE(screenTime("two_min"));
    EXPECT_FALSE(screenTime("FORTY_MIN"));
}

TEST(SettingsTables, ExportLocationsAndIntervals) {
    EXPECT_EQ(exportLocationKind(""), ExportLocationKind::None);
    EXPECT_EQ(exportLocationKind("USB"), ExportLocationKind::Usb);
    EXPECT_EQ(exportLocationKind("MTP"), ExportLocationKind::Internal);
    // Text that is not one of the known words is taken for a network share, so a wrongly cased usb
    // is not the USB stick.
    EXPECT_EQ(exportLocationKind("usb"), ExportLocationKind::NetworkShare);
    namespace common = proto::korvane::ds::common;
    // Intervals are fixed day counts, not calendar months or years: a monthly schedule moves by 30
    // days even in February.
    const std::pair<int, int> days[] = {{common::kDaily, 1}, {common::kWeekly, 7}, {common::kMonthly, 30},
                                        {common::kQuaterly, 90}, {common::kYearly, 365}};
    for (const auto& [type, interval] : days) EXPECT_EQ(scheduleIntervalDays(type), interval);
    // No schedule and an unknown number both give an empty result, so a caller cannot mistake them
    // for an interval of 0 days.
    EXPECT_FALSE(scheduleIntervalDays(common::kNone));
    EXPECT_FALSE(scheduleIntervalDays(17));
}

TEST(SettingsTables, CsvNamesAndCharacters) {
    EXPECT_EQ(csvCharacterOfName("COMMA"), ",");
    EXPECT_EQ(csvCharacterOfName("SEMICOLON"), ";");
    // Two characters, a backslash and a t, not a tab; csvSeparatorOf turns them into the real tab.
    EXPECT_EQ(csvCharacterOfName("TABULATOR"), "\\t");
    EXPECT_EQ(csvCharacterOfName("PIPE"), "|");
    EXPECT_EQ(csvCharacterOfName("DOT"), ".");
    // A name missing from the table is returned as it is, which lets a character be given
    // directly.
    EXPECT_EQ(csvCharacterOfName("X"), "X");

    EXPECT_EQ(csvSeparatorOf(csvCharacterOfName("TABULATOR")), '\t');
    // An empty setting falls back to the tab.
    EXPECT_EQ(csvSeparatorOf(""), '\t');
    EXPECT_EQ(csvSeparatorOf("X"), 'X');
    // Of a longer text only the first character is used.
    EXPECT_EQ(csvSeparatorOf(";;"), ';');
    EXPECT_EQ(csvDecimalMarkOf(","), ',');
    EXPECT_EQ(csvDecimalMarkOf("."), '.');
    // The decimal mark is read from the character, not from its name, so names must go through
    // csvCharacterOfName first.
    EXPECT_FALSE(csvDecimalMarkOf("COMMA"));
}
