#pragma once

#include <QSqlDatabase>
#include <memory>
#include <string>

#include "dblayer/DbUserManagement.h"

// The user-management rows that schema steps write, through the user-management layer on the
// step's own update connection, so that they commit with the step's version or not at all.
namespace korvane::tessaro::dblayer {

using UserDb = std::shared_ptr<korvane::dblayer::DbUserManagement>;
using PermissionMessage = proto::korvane::ds::usermanagement::Permission;

// A layer over the step's update connection.
UserDb userDbOnUpdateConnection(const QSqlDatabase& connection);

// The default permissions, roles, policies and user of a new database; throws
// std::runtime_error with the step's text at the first failure.
void insertUserManagementDefaults(const UserDb& userDb);

// Carries the user's stored hash and salt into the message, unless it brings a plain-text
// password; false when they cannot be read.
bool preserveUserCredentials(const UserDb& userDb, proto::korvane::ds::usermanagement::User& user);
// True when the permission row exists afterwards (inserted now or already there).
bool insertPermission(const UserDb& userDb, const PermissionMessage& permission);
// True when the role's current version holds (or lacks) the permission afterwards; the
// version is rewritten in place and the role's users are moved to it in the same write.
bool addPermissionToRole(const UserDb& userDb, const std::string& roleUuid, const std::string& roleName,
                         const PermissionMessage& permission);
bool removePermissionFromRole(const UserDb& userDb, const std::string& roleUuid, const std::string& roleName,
                              const PermissionMessage& permission);

}  // namespace korvane::tessaro::dblayer
