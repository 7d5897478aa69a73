/*
 * Registers the nine user-management entities, each under a table name given in full, because it
 * does not always follow the class name: User_auth_log is stored in t_user_auth_logs.
 */
#include "entities/UserManagement.h"

#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(User, "t_user")
KORVANE_ENTITY_REGISTRATION(User_version, "t_user_version")
KORVANE_ENTITY_REGISTRATION(Role, "t_role")
KORVANE_ENTITY_REGISTRATION(Role_version, "t_role_version")
KORVANE_ENTITY_REGISTRATION(Permission, "t_permission")
KORVANE_ENTITY_REGISTRATION(Policy, "t_policy")
KORVANE_ENTITY_REGISTRATION(Policy_version, "t_policy_version")
KORVANE_ENTITY_REGISTRATION(User_auth_log, "t_user_auth_logs")
KORVANE_ENTITY_REGISTRATION(Audit_trail, "t_audit_trail")
