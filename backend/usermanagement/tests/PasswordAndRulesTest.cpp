// Password hashes, the password rules and the log-in rules, without a database.
#include "usermanagement/LoginRules.h"
#include "usermanagement/PasswordHash.h"
#include "usermanagement/PasswordRules.h"
#include "usermanagement/UserManagementConfig.h"

#include <google/protobuf/util/message_differencer.h>

#include <gtest/gtest.h>

#include <regex>

using namespace korvane::usermanagement;
namespace umproto = proto::korvane::ds::usermanagement;

namespace {

// Salts travel as hex text: these 32 digits stand for 16 bytes.
const std::string SALT = "000102030405060708090a0b0c0d0e0f";

// Fixed expected texts pin the stored format: algorithm name, iteration count and lower-case hex
// digest, separated by dollar signs. A change to any of these would make passwords that are
// already stored fail to verify.
TEST(PasswordHash, Pbkdf2MatchesKnownVectors) {
    EXPECT_EQ(pbkdf2Hash("password", SALT, 1),
              "pbkdf2-sha512$1$4c8e83abe87e8c6797b46b00bc79680111d926586dfb2cfee239d5f2bf9ec2b29c896d1f89c19a9f860a07"
              "a937b635496c2cc648a67bd77aa57519cac6c91aa4");
    // The escapes are the UTF-8 bytes of two umlauts, so this vector also pins that a password is
    // hashed as its UTF-8 bytes, here with a count other than 1.
    EXPECT_EQ(pbkdf2Hash("p\xc3\xa4ssw\xc3\xb6rd", SALT, 1000),
              "pbkdf2-sha512$1000$b5eb06770999c328001982f32e2667b8b7bbbbb53b4300fae2477c0f1b26ab57339e24b8a591f26f4807"
              "e990961cc80dd68149ee6a519752d5b214128fba1857");
    // A salt that is too short, or that holds characters other than hex digits, gives an empty
    // text instead of a hash.
    EXPECT_EQ(pbkdf2Hash("password", "0001", 1), "");
    EXPECT_EQ(pbkdf2Hash("password", "zz7047dc9b9ecc4012437b1e6f4067d8", 1), "");
}

// The same password is hashed twice to show that a fresh salt is drawn each time, which makes the
// two hashes differ as well.
TEST(PasswordHash, NewHashesHaveTheStoredFormAndVerify) {
    const auto first = hashPassword("Secret-1");
    const auto second = hashPassword("Secret-1");
    EXPECT_TRUE(std::regex_match(first.salt, std::regex("[0-9a-f]{32}")));
    // The dollar signs are escaped because a bare one means end of text in a regex. 128 hex digits
    // are the 64 bytes of a SHA-512 output.
    EXPECT_TRUE(std::regex_match(first.hash, std::regex("pbkdf2-sha512\\$210000\\$[0-9a-f]{128}")));
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, second.hash);
    EXPECT_TRUE(verifyPassword("Secret-1", first.hash, first.salt));
    EXPECT_FALSE(verifyPassword("Secret-2", first.hash, first.salt));
    // The right password with another hash's salt must fail, so hash and salt have to be stored
    // and replaced as a pair.
    EXPECT_FALSE(verifyPassword("Secret-1", first.hash, second.salt));
    EXPECT_FALSE(isLegacyHash(first.hash));
}

// Verification takes the iteration count from the stored text, not from a constant, so hashes made
// with another count still verify after the default changes.
TEST(PasswordHash, TheCountIsReadBackFromTheStoredText) {
    const std::string stored = pbkdf2Hash("pw", SALT, 3);
    EXPECT_TRUE(verifyPassword("pw", stored, SALT));
    std::string otherCount = stored;
    // A hex digest holds no dollar sign, so the first match is the count field. The digest stays
    // that of 3 rounds while the text now claims 4, and the comparison fails.
    otherCount.replace(otherCount.find("$3$"), 3, "$4$");
    EXPECT_FALSE(verifyPassword("pw", otherCount, SALT));
    // The prefix up to and including the second dollar sign is 16 characters long for a one-digit
    // count, so substr(16) is the bare digest. A count that is not a number is refused, as is an
    // empty stored hash.
    EXPECT_FALSE(verifyPassword("pw", "pbkdf2-sha512$x$" + stored.substr(16), SALT));
    EXPECT_FALSE(verifyPassword("pw", "", SALT));
}

TEST(PasswordHash, TheOlderFormIsSha512OfPasswordAndSaltText) {
    const std::string legacy =
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643c"
        "e80e2a9ac94fa54ca49f";  // SHA-512 of "abc"
    // The older form is the bare digest without algorithm or count.
    EXPECT_TRUE(isLegacyHash(legacy));
    // Password and salt text are simply joined: "ab" + "c" and "a" + "bc" both give "abc" and
    // match, while "abc" + "c" gives "abcc" and does not.
    EXPECT_TRUE(verifyPassword("ab", legacy, "c"));
    EXPECT_TRUE(verifyPassword("a", legacy, "bc"));
    EXPECT_FALSE(verifyPassword("abc", legacy, "c"));
}

TEST(PasswordRules, ExamplesOfTheScreen) {
    umproto::LocalPasswordRulesPolicy rules;
    rules.set_min_length(8);
    rules.set_password_property_lowercase(true);
    rules.set_password_property_numeric(true);
    // Each refusal has its own cause: "abc" is too short, "abcdefgh" lacks a digit and "ABCDEFG1"
    // a lower-case letter. The last two pairs mark the upper limit: 56 + 1 = 57 characters are
    // refused, 54 + 2 = 56 accepted.
    const struct {
        std::string password;
        bool accepted;
    } cases[] = {{"abc", false}, {"abcdefgh", false}, {"ABCDEFG1", false}, {"abcdefg1", true},
                 {std::string(56, 'a') + "1", false}, {std::string(54, 'a') + "1b", true}};
    for (const auto& c : cases) EXPECT_EQ(meetsPasswordRules(c.password, rules), c.accepted) << c.password;

    umproto::LocalPasswordRulesPolicy kinds;
    // A negative minimum asks for no length at all, so even the empty password passes, yet the
    // upper limit of 56 still holds with no other rule set.
    kinds.set_min_length(-1);
    EXPECT_TRUE(meetsPasswordRules("", kinds));
    EXPECT_FALSE(meetsPasswordRules(std::string(57, 'x'), kinds));
    kinds.set_password_property_uppercase(true);
    kinds.set_password_property_special_char(true);
    // A space does not count as a special character, but a hyphen does, and so does a letter
    // outside ASCII such as the umlaut two lines on.
    EXPECT_FALSE(meetsPasswordRules("Abc def", kinds));
    EXPECT_TRUE(meetsPasswordRules("Abc-def", kinds));
    EXPECT_TRUE(meetsPasswordRules("Abc\xc3\xa4", kinds));
}

TEST(LoginRules, PasswordExpiry) {
    // The limit day itself is still valid: 90 days pass at 90 and expire at 91. Spelling matters:
    // "OFF" and "off" switch expiry off, but "Off", "2_YEAR", "90 DAYS" and "90days" are not
    // recognised. An unrecognised, empty, negative or overflowing validity counts as expired, even
    // on day 0.
    const struct {
        const char* validity;
        std::int64_t days;
        bool expired;
    } cases[] = {{"OFF", 100000, false}, {"off", 5, false},      {"Off", 0, true},       {"1_YEAR", 365, false},
                 {"1 year", 366, true},  {"2_YEAR", 1, true},    {"", 0, true},          {"90 days", 90, false},
                 {"90 days", 91, true},  {"30_DAYS", 30, false}, {"0_DAYS", 1, true},    {"0_DAYS", 0, false},
                 {"90 DAYS", 1, true},   {"90days", 1, true},    {"-1_DAYS", 0, true},   {"_DAYS", 0, true},
                 {"99999999999_DAYS", 0, true}};
    for (const auto& c : cases) EXPECT_EQ(isPasswordExpired(c.validity, c.days), c.expired) << c.validity << " " << c.days;
}

TEST(LoginRules, LockoutFromRegistrationRules) {
    using namespace std::chrono;
    // Without readable registration rules the lockout does not fall away: three failures lead to a
    // pause of 60 seconds.
    const LockoutRule unreadable = lockoutRuleOf(std::nullopt);
    EXPECT_EQ(unreadable.maxFailures, 3);
    EXPECT_EQ(unreadable.pauseSeconds, 60);
    EXPECT_FALSE(unreadable.blockUser);
    // The arguments are the rule, the number of failures and the time since the last one. The
    // pause ends exactly at its limit: locked at 59 seconds, free again at 60.
    EXPECT_FALSE(isLockedOut(unreadable, 2, seconds(0)));
    EXPECT_TRUE(isLockedOut(unreadable, 3, seconds(59)));
    EXPECT_FALSE(isLockedOut(unreadable, 3, seconds(60)));
    // The pause's seconds left, rounded up, as the refusal tells them.
    EXPECT_EQ(pauseSecondsLeft(unreadable, 3, seconds(0)), 60);
    // 60 s less 59.001 s leaves 0.999 s, told as 1, so a user who is still locked out is never
    // told 0 seconds.
    EXPECT_EQ(pauseSecondsLeft(unreadable, 3, milliseconds(59001)), 1);
    EXPECT_EQ(pauseSecondsLeft(unreadable, 3, seconds(60)), 0);
    EXPECT_EQ(pauseSecondsLeft(unreadable, 2, seconds(0)), 0);

    umproto::RegistrationRulesPolicy rules;
    // With the maximum "OFF" the pause setting has no effect, even after 1000 failures.
    rules.set_max_failed_login_attempts("OFF");
    rules.set_after_max_failed_login_attempts("60_SEC");
    EXPECT_FALSE(isLockedOut(lockoutRuleOf(rules), 1000, seconds(0)));
    rules.set_max_failed_login_attempts("5");
    rules.set_after_max_failed_login_attempts("USER_BLOCKED");
    const LockoutRule blocking = lockoutRuleOf(rules);
    EXPECT_EQ(blocking.maxFailures, 5);
    EXPECT_TRUE(blocking.blockUser);
    // Blocking the user is a separate outcome from the timed pause: such a rule reports neither a
    // lockout nor seconds left, so a caller must look at blockUser itself.
    EXPECT_FALSE(isLockedOut(blocking, 9, seconds(0)));
    EXPECT_EQ(pauseSecondsLeft(blocking, 9, seconds(0)), 0);
}

TEST(LoginRules, TimestampsRoundTripWithTheirOffset) {
    const auto instant = parseTimestamp("2024-05-06T14:03:21+0200");
    ASSERT_TRUE(instant);
    // 14:03:21 at +0200 is 12:03:21 at +0000, so both texts must parse to the same instant.
    EXPECT_EQ(*instant, parseTimestamp("2024-05-06T12:03:21+0000"));
    // The instants are compared, not the texts, so formatting may use another offset than the one
    // read.
    EXPECT_EQ(parseTimestamp(formatTimestamp(*instant)), instant);
    EXPECT_FALSE(parseTimestamp("yesterday"));
}

TEST(DefaultConfiguration, HoldsTheGroupsRolesUserAndPoliciesAndDiffersOnlyInTheSalt) {
    const korvane::tessaro::projectconfig::UserManagementConfig config;
    std::vector<int> sizes;
    for (const auto& group : config.getPermissionGroups().permission_groups()) {
        sizes.push_back(group.permissions_size());
        for (const auto& member : group.permissions()) EXPECT_TRUE(member.is_by_default_granted());
    }
    // The group sizes add up to 3 + 8 + 1 + 2 = 14, the number of permissions the first role holds
    // below. Adding a permission to a group means changing both lists.
    EXPECT_EQ(sizes, (std::vector<int>{3, 8, 1, 2}));
    std::vector<int> granted;
    for (const auto& role : config.getDefaultRoles().roles()) {
        granted.push_back(role.permissions_size());
        // A default role names itself as its creator, unlike the policies further down, which name
        // a fixed user.
        EXPECT_EQ(role.header().createdbyuseruuid(), role.header().itemuuid());
        EXPECT_TRUE(role.is_predefined() && role.is_active());
    }
    EXPECT_EQ(granted, (std::vector<int>{14, 1, 12, 5, 0}));
    for (const auto& policy : config.getDefaultPolicies().policies()) {
        umproto::RegistrationRulesPolicy registration;
        umproto::LocalPasswordRulesPolicy local;
        // UnpackTo succeeds for the type actually packed in the Any and returns false otherwise,
        // so the creator is taken from whichever message matches. A policy of a third type would
        // leave this text empty and fail the check.
        std::string creator;
        if (policy.policy().UnpackTo(&registration)) creator = registration.header().createdbyuseruuid();
        if (policy.policy().UnpackTo(&local)) creator = local.header().createdbyuseruuid();
        EXPECT_EQ(creator, "dddddddd-0000-1000-a000-000000000000");
    }
    const auto& user = config.getDefaultUsers().users(0);
    // The default user is tied to the first role by UUID, so the order of the default roles
    // matters here.
    EXPECT_EQ(user.role_uuid().itemuuid(), config.getDefaultRoles().roles(0).header().itemuuid());
    EXPECT_TRUE(user.header().name().empty() && user.fullname().empty());
    EXPECT_EQ(config.getConfigVersion(), "0.0.1");

    // A second instance shows what is made anew per object and what is constant.
    const korvane::tessaro::projectconfig::UserManagementConfig other;
    auto mine = config.getDefaultUsers();
    auto theirs = other.getDefaultUsers();
    EXPECT_NE(mine.users(0).password_salt(), theirs.users(0).password_salt());
    for (auto* users : {&mine, &theirs}) {
        // The hash depends on the salt, so both are cleared before the comparison; everything else
        // in the two user lists must be equal.
        users->mutable_users(0)->clear_password_salt();
        users->mutable_users(0)->clear_password_hash();
    }
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(mine, theirs));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(config.getDefaultRoles(), other.getDefaultRoles()));
}

}  // namespace
