/*
 * Collects the texts that user management stores and looks up: names, identifiers, versions and
 * fallback rules. Roles, policies and the default user each have an item identifier and a version
 * identifier, while permissions have a name and in some cases an identifier. The role constants
 * are gathered again in PREDEFINED_ROLES, which refers to them instead of repeating their text.
 * Since rows hold these texts, changing one here does not change rows already written, and a
 * lookup with the new text misses them.
 */
#pragma once

#include <string>

// Defaults of the user management: policy names, API-access permissions, predefined roles,
// the default user and the default policies. Stored in database rows and compared byte for byte.
namespace korvane::constants {

inline const std::string POLICY_NAME_REGISTRATION_RULES = "RegistrationRulesPolicy";
// Names the policy, while LOCAL_PASSWORD_RULES_POLICY_ID identifies its record; the same split
// holds for the registration rules.
inline const std::string POLICY_NAME_LOCAL_PASSWORD_RULES = "LocalPasswordRulesPolicy";

// Permission identifiers are braced.
inline const std::string PERMISSION_SENSOR_MANAGER_API_ID = "{a1b2c3d4-5e6f-7a8b-9c0d-1e2f3a4b5c6d}";
inline const std::string PERMISSION_SENSOR_MANAGER_API_NAME = "VEX Sensor Manager API";
inline const std::string PERMISSION_API_LOG_EXPORT_ID = "{b2c3d4e5-6f7a-8b9c-0d1e-2f3a4b5c6d7e}";
inline const std::string PERMISSION_API_LOG_EXPORT_NAME = "API Log Export";
inline const std::string PERMISSION_DATA_SYSTEM_IMPORT_ID = "{e8f2f373-a28c-4c9b-a2d2-cc207cd15c16}";
// Begins with the whole text of PERMISSION_DATA_TRANSFER_NAME, so a prefix match would confuse the
// two permissions; compare the full name.
inline const std::string PERMISSION_DATA_SYSTEM_IMPORT_NAME = "Data Im/Export System Import";

// Names of the permissions that guard operations of the backend.
inline const std::string PERMISSION_USER_MANAGEMENT_NAME = "User management";
// The role ROLE_AUDIT_TRAIL_NAME has the same text. A bare "Audit Trail" therefore does not tell
// whether a permission or a role is meant.
inline const std::string PERMISSION_AUDIT_TRAIL_NAME = "Audit Trail";
inline const std::string PERMISSION_DATE_TIME_NAME = "Setting - Date / Time";
inline const std::string PERMISSION_COMMUNICATION_NAME = "Communication";
inline const std::string PERMISSION_START_CAL_NAME = "Start Cal";
inline const std::string PERMISSION_CAL_SETTINGS_NAME = "Cal settings";
inline const std::string PERMISSION_BUFFER_NAME = "Buffer / Bufferset";
inline const std::string PERMISSION_DATA_TRANSFER_NAME = "Data Im/Export";
inline const std::string PERMISSION_SERVICE_RESET_NAME = "Service - Reset";

// Registration rules assumed when the stored ones cannot be read.
inline const std::string REGISTRATION_DEFAULT_MAX_FAILED_LOGINS = "3";
// A rule value is text, like the limit above: "3" must be converted before it is compared with a
// count, and "60_SEC" carries its unit within the text.
inline const std::string REGISTRATION_DEFAULT_AFTER_MAX_FAILED_LOGINS = "60_SEC";
inline const std::string REGISTRATION_RULE_OFF = "OFF";
inline const std::string REGISTRATION_RULE_USER_BLOCKED = "USER_BLOCKED";

inline const std::string ROLE_ADMIN_NAME = "Admin";
// Equal to PREDEFINED_RECORD_CREATOR_ID, so predefined records that name this creator point at the
// Admin role. Changing only one of the two breaks that link.
inline const std::string ROLE_ADMIN_ID = "92b29708-4434-4bf8-93cf-384e53858ab2";
inline const std::string ROLE_ADMIN_VERSION_ID = "bf8304f0-ca2d-4e56-a91d-17acc86a48c5";
inline const std::string ROLE_AUDIT_TRAIL_NAME = "Audit Trail";
inline const std::string ROLE_AUDIT_TRAIL_ID = "d4b01371-4b68-4f37-88eb-caa4435b7187";
inline const std::string ROLE_AUDIT_TRAIL_VERSION_ID = "361c0a80-9897-4397-a7dc-9ce5a8b3763e";
inline const std::string ROLE_LAB_MANAGER_NAME = "Lab Manager";
inline const std::string ROLE_LAB_MANAGER_ID = "87a4c150-45e9-4ea7-bf77-20bffbd5c6e3";
inline const std::string ROLE_LAB_MANAGER_VERSION_ID = "b9a8d7c3-0477-45b7-b6a9-f0567ae3a157";
inline const std::string ROLE_LAB_TECHNICIAN_NAME = "Lab Technician";
inline const std::string ROLE_LAB_TECHNICIAN_ID = "f9c8921d-0de6-463c-9cd9-2c526f5bf4ec";
inline const std::string ROLE_LAB_TECHNICIAN_VERSION_ID = "1f176963-e925-4fe0-9466-088df851f73f";
inline const std::string ROLE_GUEST_NAME = "Guest";
inline const std::string ROLE_GUEST_ID = "ac033a24-c048-4a6d-9d55-5bdba7927cd3";
inline const std::string ROLE_GUEST_VERSION_ID = "2a5f9b4d-0904-42f0-ba7a-c4ffbda6e8ab";

// Differs from the version identifier below only in the fourth group, a000 against b000, so the
// two are easily swapped. The policy pairs below follow the same pattern.
inline const std::string DEFAULT_USER_ID = "dddddddd-0000-1000-a000-000000000000";
inline const std::string DEFAULT_USER_VERSION_ID = "dddddddd-0000-1000-b000-000000000000";
inline const std::string DEFAULT_USER_NAME = "";
inline const std::string REGISTRATION_RULES_POLICY_ID = "eeeeeeee-0000-1000-a000-000000000000";
inline const std::string REGISTRATION_RULES_POLICY_VERSION_ID = "eeeeeeee-0000-1000-b000-000000000000";
inline const std::string LOCAL_PASSWORD_RULES_POLICY_ID = "ffffffff-0000-1000-a000-000000000000";
inline const std::string LOCAL_PASSWORD_RULES_POLICY_VERSION_ID = "ffffffff-0000-1000-b000-000000000000";
// Has the shape that TIMESTAMP_FORMAT produces, with a numeric offset and no colon.
inline const std::string USER_DEFAULTS_TIMESTAMP = "2024-01-01T12:00:00+0000";
inline const std::string USER_DEFAULTS_VERSION = "1";

// One predefined role; a predefined role is its own creator and editor.
struct PredefinedRole {
    // References, so a row copies no text and the struct cannot be assigned to. A new role needs
    // its three constants above and a row in the array below, whose length follows from its rows.
    const std::string& name;
    const std::string& id;
    const std::string& versionId;
};

// The predefined roles in the order in which the user management lists them.
inline const PredefinedRole PREDEFINED_ROLES[] = {
    {ROLE_ADMIN_NAME, ROLE_ADMIN_ID, ROLE_ADMIN_VERSION_ID},
    {ROLE_AUDIT_TRAIL_NAME, ROLE_AUDIT_TRAIL_ID, ROLE_AUDIT_TRAIL_VERSION_ID},
    {ROLE_LAB_MANAGER_NAME, ROLE_LAB_MANAGER_ID, ROLE_LAB_MANAGER_VERSION_ID},
    {ROLE_LAB_TECHNICIAN_NAME, ROLE_LAB_TECHNICIAN_ID, ROLE_LAB_TECHNICIAN_VERSION_ID},
    {ROLE_GUEST_NAME, ROLE_GUEST_ID, ROLE_GUEST_VERSION_ID},
};

} // namespace korvane::constants
