/*
 * Declares an API access item and its versions as field lists for the entity macro. The item holds
 * what stays the same across versions, such as owner and creation time, while secret, permissions
 * and expiry sit in the versions. Each version refers back to its item, and current_version_id on
 * the item names the one in force.
 */
#pragma once

#include "orm/EntityDeclaration.h"

// Declared early because the item's list names the version class before its definition.
class ApiAccess_version;

// An API access secret item: its name, owner and the version in force.
#define ApiAccess_FIELDS(F)                                                            \
    F(ID, std::string, ApiAccess_id)                                                   \
    F(COLUMN, std::string, current_version_id)                                         \
    F(COLUMN, std::string, created_at_ts)                                              \
    F(COLUMN, std::string, created_by_user_uuid)                                       \
    F(COLUMN, bool, predefined)                                                        \
    F(COLUMN, std::string, user_uuid)                                                  \
    F(COLUMN, std::string, name)                                                       \
    F(ONE_TO_MANY, List<ApiAccess_version>, relationship_with_version, "ApiAccess_id")
// The quoted "ApiAccess_id" is the version's back-reference field, so renaming one means renaming
// the other.
KORVANE_ENTITY(ApiAccess)

// One version of an API access: encrypted secret, permissions and active flag.
#define ApiAccess_version_FIELDS(F)             \
    F(ID, std::string, ApiAccess_version_id)    \
    F(COLUMN, std::string, version)             \
    F(COLUMN, std::string, edited_by_user_uuid) \
    F(COLUMN, std::string, edited_at_ts)        \
    F(COLUMN, std::string, encrypted_secret)    \
    F(COLUMN, std::string, permissions)         \
    F(COLUMN, std::string, expiry_date)         \
    F(COLUMN, bool, is_active)                  \
    F(MANY_TO_ONE, ApiAccess, ApiAccess_id)
KORVANE_ENTITY(ApiAccess_version)
