/*
 * Pins the texts and identifiers behind policies, permissions, predefined roles, the default user
 * and the authentication and audit events. Constants are compared with literals; the permission
 * identifiers are also checked for their form, and the roles for their number and order.
 */
#include "UuidText.h"

#include "constants/AuditEventLabels.h"
#include "constants/AuthLogNames.h"
#include "constants/UserManagementDefaults.h"

#include <gtest/gtest.h>

using namespace korvane::constants;

TEST(UserManagementConstants, PoliciesAndPermissions)
{
    EXPECT_EQ(POLICY_NAME_REGISTRATION_RULES, "RegistrationRulesPolicy");
    EXPECT_EQ(POLICY_NAME_LOCAL_PASSWORD_RULES, "LocalPasswordRulesPolicy");
    EXPECT_EQ(PERMISSION_SENSOR_MANAGER_API_ID, "{a1b2c3d4-5e6f-7a8b-9c0d-1e2f3a4b5c6d}");
    EXPECT_EQ(PERMISSION_SENSOR_MANAGER_API_NAME, "VEX Sensor Manager API");
    EXPECT_EQ(PERMISSION_API_LOG_EXPORT_ID, "{b2c3d4e5-6f7a-8b9c-0d1e-2f3a4b5c6d7e}");
    EXPECT_EQ(PERMISSION_API_LOG_EXPORT_NAME, "API Log Export");
    EXPECT_EQ(PERMISSION_DATA_SYSTEM_IMPORT_ID, "{e8f2f373-a28c-4c9b-a2d2-cc207cd15c16}");
    EXPECT_EQ(PERMISSION_DATA_SYSTEM_IMPORT_NAME, "Data Im/Export System Import");
    // The list holds pointers so that the strings aren't copied.
    for (const std::string* id : {&PERMISSION_SENSOR_MANAGER_API_ID, &PERMISSION_API_LOG_EXPORT_ID,
                                  &PERMISSION_DATA_SYSTEM_IMPORT_ID}) {
        // A braced identifier has 36 characters plus two braces, 38 in total. The size must be
        // asserted first: substr(1, 36) throws on an empty string, and it would cut a longer one
        // down to a text that could still pass.
        ASSERT_EQ(id->size(), 38u);
        EXPECT_TRUE(isLowerCaseUuidText(id->substr(1, 36))) << *id;
    }
}

TEST(UserManagementConstants, PredefinedRolesInListingOrder)
{
    // The columns are name, identifier and version identifier. The Admin identifier is the text
    // that PredefinedRecordsTest.cpp expects for PREDEFINED_RECORD_CREATOR_ID, so a change to one
    // has to consider the other.
    const char* expected[][3] = {
        {"Admin", "92b29708-4434-4bf8-93cf-384e53858ab2", "bf8304f0-ca2d-4e56-a91d-17acc86a48c5"},
        {"Audit Trail", "d4b01371-4b68-4f37-88eb-caa4435b7187", "361c0a80-9897-4397-a7dc-9ce5a8b3763e"},
        {"Lab Manager", "87a4c150-45e9-4ea7-bf77-20bffbd5c6e3", "b9a8d7c3-0477-45b7-b6a9-f0567ae3a157"},
        {"Lab Technician", "f9c8921d-0de6-463c-9cd9-2c526f5bf4ec", "1f176963-e925-4fe0-9466-088df851f73f"},
        {"Guest", "ac033a24-c048-4a6d-9d55-5bdba7927cd3", "2a5f9b4d-0904-42f0-ba7a-c4ffbda6e8ab"},
    };
    // A differing count has to end the test here, because the loop uses one index for both arrays
    // and could read past the end of PREDEFINED_ROLES.
    ASSERT_EQ(std::size(PREDEFINED_ROLES), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(PREDEFINED_ROLES[i].name, expected[i][0]);
        EXPECT_EQ(PREDEFINED_ROLES[i].id, expected[i][1]);
        EXPECT_EQ(PREDEFINED_ROLES[i].versionId, expected[i][2]);
    }
}

TEST(UserManagementConstants, DefaultUserAndPolicies)
{
    // PredefinedRecordsTest.cpp expects the same two texts for METHOD_OUR_SOUR_ID and
    // METHOD_FREE_MEASUREMENT_ID, so an identifier alone doesn't tell which kind of record it
    // names.
    EXPECT_EQ(DEFAULT_USER_ID, "dddddddd-0000-1000-a000-000000000000");
    EXPECT_EQ(DEFAULT_USER_VERSION_ID, "dddddddd-0000-1000-b000-000000000000");
    EXPECT_TRUE(DEFAULT_USER_NAME.empty());
    EXPECT_EQ(REGISTRATION_RULES_POLICY_ID, "eeeeeeee-0000-1000-a000-000000000000");
    EXPECT_EQ(REGISTRATION_RULES_POLICY_VERSION_ID, "eeeeeeee-0000-1000-b000-000000000000");
    EXPECT_EQ(LOCAL_PASSWORD_RULES_POLICY_ID, "ffffffff-0000-1000-a000-000000000000");
    EXPECT_EQ(LOCAL_PASSWORD_RULES_POLICY_VERSION_ID, "ffffffff-0000-1000-b000-000000000000");
    EXPECT_EQ(USER_DEFAULTS_TIMESTAMP, "2024-01-01T12:00:00+0000");
    EXPECT_EQ(USER_DEFAULTS_VERSION, "1");
}

TEST(UserManagementConstants, AuthenticationAndAuditTexts)
{
    EXPECT_EQ(AUTH_EVENT_NAME_UNKNOWN, "Unknown");
    EXPECT_EQ(AUTH_EVENT_NAME_LOGIN_SUCCESS, "LoginSuccess");
    EXPECT_EQ(AUTH_EVENT_NAME_LOGIN_FAILURE, "LoginFailure");
    EXPECT_EQ(AUTH_EVENT_NAME_LOGOUT_SUCCESS, "LogoutSuccess");
    EXPECT_EQ(AUTH_EVENT_NAME_LOGOUT_FAILURE, "LogoutFailure");
    EXPECT_EQ(AUTH_EVENT_NAME_PASSWORD_CHANGE, "PasswordChange");
    EXPECT_EQ(AUTH_EVENT_NAME_PASSWORD_RESET, "PasswordReset");
    EXPECT_EQ(AUDIT_EVENT_USER_LOCKED, "User Locked");
    EXPECT_EQ(AUDIT_EVENT_ROLE_CHANGED, "Role Changed");
    EXPECT_EQ(AUDIT_EVENT_LOCAL_PASSWORD_RULE_CHANGED, "Local Password Rule Changed");
    EXPECT_EQ(AUDIT_EVENT_INTERNAL_LOG_IMPORTED, "Internal Log Imported");
    EXPECT_EQ(AUDIT_EVENT_AUDIT_TRAIL, ROLE_AUDIT_TRAIL_NAME);
    // The two texts are equal but must be separate objects, so that neither constant is a mere
    // reference to the other.
    EXPECT_NE(&AUDIT_EVENT_AUDIT_TRAIL, &ROLE_AUDIT_TRAIL_NAME);
}
