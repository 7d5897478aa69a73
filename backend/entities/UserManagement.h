/*
 * Declares users, roles, permissions, policies and the two logs as linked entities. Users, roles
 * and policies are split in two: an item row with what stays the same, and version rows with the
 * state that changes, where current_version_id on the item names the version in force. Access is
 * resolved along the version rows: from a user to its current User_version, on to the Role_version
 * linked there, and from that to its permissions. Both logs point to the user and to the user
 * version, so an entry can show the state that applied when it was written.
 */
#pragma once

#include "orm/EntityDeclaration.h"

// The classes are declared up front because the field lists refer to each other in circles: User
// lists its versions, and User_version points back to User.
class User;
// The password hash and salt are stored in the same version row. A password check has to take both
// from one version, because a hash can only be reproduced with the salt it was made with. The
// active, locked and blocked flags are three separate columns, so setting one leaves the other two
// as they were.
class User_version;
// The role name is on the item and so is shared by all versions of the role, while the active flag
// and the permissions belong to one version.
class Role;
// A user version links to a role version, not to the role. If it was saved with version 1 of a
// role and version 2 is added with other permissions, the link still names version 1. Code that
// wants the newest permissions has to go through the role's current_version_id or write the link
// anew.
class Role_version;
// Permissions have no versions and no creator. The link table calls its column Permissions_id
// while the member here is Permission_id, so the strings in the two many-to-many rows have to
// follow the table and not the member.
class Permission;
// The policy name is on the item and the rules are in the version, so reading the rules in force
// takes both rows.
class Policy;
// The rules are held as one text column, so a single rule cannot be changed by itself: the whole
// text is read, changed and written back.
class Policy_version;
// The user and the user version are each recorded twice, as a plain id column and as a many-to-one
// link. These are separate fields, so code that writes an event has to keep each id and its link
// in agreement.
class User_auth_log;
// The running number is a column of its own because the QUuid key says nothing about the order of
// entries. It is a long, which has 32 bits on Windows and ends at 2147483647 there, but has 64
// bits on 64-bit Linux.
class Audit_trail;

// A user: the log-in name and creator, never versioned; the state in force is a User_version.
#define User_FIELDS(F)                                                                        \
    F(ID, QUuid, User_id)                                                                     \
    F(COLUMN, QUuid, current_version_id)                                                      \
    F(COLUMN, std::string, created_at_ts)                                                     \
    F(COLUMN, QUuid, created_by_user_uuid)                                                    \
    F(COLUMN, bool, predefined)                                                               \
    F(COLUMN, std::string, username)                                                          \
    F(ONE_TO_MANY, List<User_version>, relationship_with_version, "User_id")                  \
    F(ONE_TO_MANY, List<User_auth_log>, list_of_User_Auth_Logs, "relationship_with_user")     \
    F(ONE_TO_MANY, KeyedList<Audit_trail>, list_of_Audit_trail, "relationship_with_user")
// The log-in name is on this row, so a rename would apply to all earlier versions as well. Adding
// a User_version does not change the state in force: current_version_id is a plain column and has
// to be set to the new version's id in the same piece of work, or the user keeps the former flags,
// password and role.
KORVANE_ENTITY(User)

// One state of a user: flags, password hash and salt, and the role version it holds.
#define User_version_FIELDS(F)                                                                        \
    F(ID, QUuid, User_version_id)                                                                     \
    F(COLUMN, std::string, version)                                                                   \
    F(COLUMN, QUuid, edited_by_user_uuid)                                                             \
    F(COLUMN, std::string, edited_at_ts)                                                              \
    F(COLUMN, std::string, fullname)                                                                  \
    F(COLUMN, bool, is_active)                                                                        \
    F(COLUMN, bool, is_locked)                                                                        \
    F(COLUMN, bool, is_blocked)                                                                       \
    F(COLUMN, bool, has_to_change_password)                                                           \
    F(COLUMN, std::string, email)                                                                     \
    F(COLUMN, std::string, password_hash)                                                             \
    F(COLUMN, std::string, password_salt)                                                             \
    F(MANY_TO_ONE, User, User_id)                                                                     \
    F(MANY_TO_ONE, Role_version, relationship_with_role)                                              \
    F(ONE_TO_MANY, List<User_auth_log>, list_of_User_Auth_Logs, "relationship_with_user_version")     \
    F(ONE_TO_MANY, KeyedList<Audit_trail>, list_of_Audit_trail, "relationship_with_user_version")
KORVANE_ENTITY(User_version)

// A role: its name and creator; the permissions in force live in a Role_version.
#define Role_FIELDS(F)                                                         \
    F(ID, QUuid, Role_id)                                                      \
    F(COLUMN, QUuid, current_version_id)                                       \
    F(COLUMN, std::string, created_at_ts)                                      \
    F(COLUMN, QUuid, created_by_user_uuid)                                     \
    F(COLUMN, bool, predefined)                                                \
    F(COLUMN, std::string, role_name)                                          \
    F(ONE_TO_MANY, List<Role_version>, relationship_with_version, "Role_id")
KORVANE_ENTITY(Role)

// One state of a role: active flag and its set of permissions.
#define Role_version_FIELDS(F)                                                                    \
    F(ID, QUuid, Role_version_id)                                                                 \
    F(COLUMN, std::string, version)                                                               \
    F(COLUMN, QUuid, edited_by_user_uuid)                                                         \
    F(COLUMN, std::string, edited_at_ts)                                                          \
    F(COLUMN, bool, is_active)                                                                    \
    F(MANY_TO_ONE, Role, Role_id)                                                                 \
    F(MANY_TO_MANY, List<Permission>, relationship_with_permission, "t_qxee_Role_version_Permissions", \
      "Role_version_id", "Permissions_id")                                                        \
    F(ONE_TO_MANY, KeyedList<User_version>, list_of_User_version, "relationship_with_role")
KORVANE_ENTITY(Role_version)

// A permission a role version can grant.
#define Permission_FIELDS(F)                                                                           \
    F(ID, QUuid, Permission_id)                                                                        \
    F(COLUMN, std::string, name)                                                                       \
    F(MANY_TO_MANY, KeyedList<Role_version>, list_of_Role_version, "t_qxee_Role_version_Permissions", \
      "Permissions_id", "Role_version_id")
KORVANE_ENTITY(Permission)

// A user-management policy (registration rules, local password rules).
#define Policy_FIELDS(F)                                                          \
    F(ID, QUuid, Policy_id)                                                       \
    F(COLUMN, QUuid, current_version_id)                                          \
    F(COLUMN, std::string, created_at_ts)                                         \
    F(COLUMN, QUuid, created_by_user_uuid)                                        \
    F(COLUMN, std::string, policy_name)                                           \
    F(COLUMN, bool, predefined)                                                   \
    F(ONE_TO_MANY, List<Policy_version>, relationship_with_version, "Policy_id")
KORVANE_ENTITY(Policy)

// One state of a policy: its rules as JSON.
#define Policy_version_FIELDS(F)             \
    F(ID, QUuid, Policy_version_id)          \
    F(COLUMN, std::string, version)          \
    F(COLUMN, QUuid, edited_by_user_uuid)    \
    F(COLUMN, std::string, edited_at_ts)     \
    F(COLUMN, std::string, policy_data)      \
    F(MANY_TO_ONE, Policy, Policy_id)
KORVANE_ENTITY(Policy_version)

// One authentication event of a user.
#define User_auth_log_FIELDS(F)                                  \
    F(ID, QUuid, User_auth_logs_id)                              \
    F(COLUMN, std::string, event_type)                           \
    F(COLUMN, std::string, ts_at)                                \
    F(COLUMN, std::string, details)                              \
    F(COLUMN, QUuid, user_uuid)                                  \
    F(COLUMN, QUuid, user_version_uuid)                          \
    F(MANY_TO_ONE, User, relationship_with_user)                 \
    F(MANY_TO_ONE, User_version, relationship_with_user_version)
KORVANE_ENTITY(User_auth_log)

// One audit-trail entry with its running number, label and JSON description.
#define Audit_trail_FIELDS(F)                                    \
    F(ID, QUuid, Audit_trail_id)                                 \
    F(COLUMN, long, audit_trail_unique_id)                       \
    F(COLUMN, std::string, ts_at)                                \
    F(COLUMN, std::string, item)                                 \
    F(COLUMN, std::string, event)                                \
    F(COLUMN, std::string, details)                              \
    F(COLUMN, std::string, description)                          \
    F(COLUMN, std::string, comment)                              \
    F(MANY_TO_ONE, User, relationship_with_user)                 \
    F(MANY_TO_ONE, User_version, relationship_with_user_version)
KORVANE_ENTITY(Audit_trail)
