/*
 * Gives the framework's user-management defaults the names the interface code uses, as references,
 * so the values are changed in korvane::constants. A constant ending in _UUID identifies an item,
 * one ending in _VERSION_UUID identifies a version of it, and the name is a third, separate text.
 * Identifier, version and name of one item belong together and must come from the same prefix.
 */
#pragma once

#include "constants/UserManagementDefaults.h"

#include <string>

// The predefined user-management items: policies, permissions, the default user and the roles.
namespace korvane::frontend::constants {

// The identifiers that belong to these two policy names stand at the end of the file.
inline const std::string& REGISTRATION_RULES_POLICY_NAME = korvane::constants::POLICY_NAME_REGISTRATION_RULES;
inline const std::string& LOCAL_PASSWORD_RULES_POLICY_NAME = korvane::constants::POLICY_NAME_LOCAL_PASSWORD_RULES;
// Permission identifiers are braced.
inline const std::string& PERMISSION_SENSOR_MANAGER_API_UUID = korvane::constants::PERMISSION_SENSOR_MANAGER_API_ID;
// Without the _UUID suffix, a permission constant is the permission's name, not its identifier.
// Permissions have no version identifier here.
inline const std::string& PERMISSION_SENSOR_MANAGER_API = korvane::constants::PERMISSION_SENSOR_MANAGER_API_NAME;
inline const std::string& PERMISSION_API_LOG_EXPORT_UUID = korvane::constants::PERMISSION_API_LOG_EXPORT_ID;
inline const std::string& PERMISSION_API_LOG_EXPORT = korvane::constants::PERMISSION_API_LOG_EXPORT_NAME;
inline const std::string& PERMISSION_SYSTEM_IMPORT_UUID = korvane::constants::PERMISSION_DATA_SYSTEM_IMPORT_ID;
inline const std::string& PERMISSION_SYSTEM_IMPORT = korvane::constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME;
// Bound to other framework constants than PREDEFINED_ITEM_CREATED_AT and PREDEFINED_ITEM_VERSION
// in ItemDefaults.h, so the two groups can change independently by name.
inline const std::string& PREDEFINED_CREATED_AT = korvane::constants::USER_DEFAULTS_TIMESTAMP;
inline const std::string& PREDEFINED_VERSION = korvane::constants::USER_DEFAULTS_VERSION;
// Bound to the same framework constant as DEFAULT_USER_UUID in DefaultUser.h: the predefined user
// is also the one that acts when user management is off.
inline const std::string& PREDEFINED_USER_UUID = korvane::constants::DEFAULT_USER_ID;
inline const std::string& PREDEFINED_USER_VERSION_UUID = korvane::constants::DEFAULT_USER_VERSION_ID;
inline const std::string& PREDEFINED_USER_NAME = korvane::constants::DEFAULT_USER_NAME;
// Five roles follow, each as identifier, version identifier and name.
inline const std::string& ADMIN_ROLE_UUID = korvane::constants::ROLE_ADMIN_ID;
inline const std::string& ADMIN_ROLE_VERSION_UUID = korvane::constants::ROLE_ADMIN_VERSION_ID;
inline const std::string& ADMIN_ROLE_NAME = korvane::constants::ROLE_ADMIN_NAME;
inline const std::string& AUDIT_TRAIL_ROLE_UUID = korvane::constants::ROLE_AUDIT_TRAIL_ID;
inline const std::string& AUDIT_TRAIL_ROLE_VERSION_UUID = korvane::constants::ROLE_AUDIT_TRAIL_VERSION_ID;
inline const std::string& AUDIT_TRAIL_ROLE_NAME = korvane::constants::ROLE_AUDIT_TRAIL_NAME;
inline const std::string& LAB_MANAGER_ROLE_UUID = korvane::constants::ROLE_LAB_MANAGER_ID;
inline const std::string& LAB_MANAGER_ROLE_VERSION_UUID = korvane::constants::ROLE_LAB_MANAGER_VERSION_ID;
inline const std::string& LAB_MANAGER_ROLE_NAME = korvane::constants::ROLE_LAB_MANAGER_NAME;
inline const std::string& LAB_TECHNICIAN_ROLE_UUID = korvane::constants::ROLE_LAB_TECHNICIAN_ID;
inline const std::string& LAB_TECHNICIAN_ROLE_VERSION_UUID = korvane::constants::ROLE_LAB_TECHNICIAN_VERSION_ID;
inline const std::string& LAB_TECHNICIAN_ROLE_NAME = korvane::constants::ROLE_LAB_TECHNICIAN_NAME;
inline const std::string& GUEST_ROLE_UUID = korvane::constants::ROLE_GUEST_ID;
inline const std::string& GUEST_ROLE_VERSION_UUID = korvane::constants::ROLE_GUEST_VERSION_ID;
inline const std::string& GUEST_ROLE_NAME = korvane::constants::ROLE_GUEST_NAME;
// Unlike the braced permission identifiers, these come with a version identifier each.
inline const std::string& REGISTRATION_RULES_POLICY_UUID = korvane::constants::REGISTRATION_RULES_POLICY_ID;
inline const std::string& REGISTRATION_RULES_POLICY_VERSION_UUID =
    korvane::constants::REGISTRATION_RULES_POLICY_VERSION_ID;
inline const std::string& LOCAL_PASSWORD_RULES_POLICY_UUID = korvane::constants::LOCAL_PASSWORD_RULES_POLICY_ID;
inline const std::string& LOCAL_PASSWORD_RULES_POLICY_VERSION_UUID =
    korvane::constants::LOCAL_PASSWORD_RULES_POLICY_VERSION_ID;

}  // namespace korvane::frontend::constants
