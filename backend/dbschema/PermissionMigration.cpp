#include "dbschema/PermissionMigration.h"

#include <QUuid>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "dbcore/SchemaUpdaterBase.h"
#include "logging/Logger.h"
#include "usermanagement/LoginRules.h"
#include "usermanagement/UserManagementConfig.h"

namespace korvane::tessaro::dblayer {

namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;

namespace {

bool containsNoCase(const std::string& text, const std::string& part) {
    return QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

bool isDuplicate(const proto::korvane::ds::status::Error& error) {
    return containsNoCase(error.text(), "duplicate key") || containsNoCase(error.text(), "already exists") ||
           containsNoCase(error.debuginfo(), "duplicate key") || error.debuginfo().find("23505") != std::string::npos;
}

// The role's current version; none, after the warning, when it cannot be read or unpacked.
std::optional<um::Role> readRole(const UserDb& userDb, const std::string& roleUuid, const std::string& notFoundLine,
                                 const std::string& roleName) {
    common::UniqueID id;
    id.set_uuid(roleUuid);
    common::GenericResponse reply;
    userDb->GetASpecificRole(id, &reply);
    if (!reply.status().successfull()) {
        logging::logWarning() << notFoundLine;
        return std::nullopt;
    }
    um::Role role;
    if (!reply.data().UnpackTo(&role)) {
        logging::logWarning() << "Could not unpack " << roleName << " role data from response.";
        return std::nullopt;
    }
    return role;
}

// The role's users as new versions that link to its current version, with their stored hash
// and salt; a user whose credentials cannot be read is left out. None when the user list cannot
// be read.
std::optional<std::vector<um::User>> usersToMove(const UserDb& userDb, const um::Role& role) {
    common::UniqueIDListResponse all;
    userDb->GetAllUsers(&all);
    if (!all.status().successfull()) {
        logging::logWarning() << "Could not retrieve users list to update with new role version: "
                              << all.status().error().text();
        return std::nullopt;
    }
    std::vector<um::User> moved;
    const std::string stamp = usermanagement::formatTimestamp(std::chrono::system_clock::now());
    for (const auto& id : all.uuids()) {
        common::UniqueID userId;
        userId.set_uuid(id);
        common::GenericResponse reply;
        userDb->GetASpecificUser(userId, &reply);
        um::User user;
        if (!reply.status().successfull() || !reply.data().UnpackTo(&user)) continue;
        if (QUuid::fromString(QString::fromStdString(user.role_uuid().itemuuid())) !=
            QUuid::fromString(QString::fromStdString(role.header().itemuuid()))) {
            continue;
        }
        user.mutable_role_uuid()->set_versionuuid(role.header().itemversionuuid());
        auto& header = *user.mutable_header();  // the version label stays as read
        header.set_itemversionuuid(QUuid::createUuid().toString().toStdString());
        header.set_editedatts(stamp);
        if (!preserveUserCredentials(userDb, user)) {
            logging::logWarning() << "Could not update user " << user.fullname()
                                  << " to new role version: credentials unreadable";
            continue;
        }
        moved.push_back(user);
    }
    return moved;
}

// Rewrites the role's current version with its new permission list and moves its users in the
// same write; writes nothing when the users cannot be listed. doneLine is logged once written.
bool storeRole(const UserDb& userDb, const um::Role& role, const std::string& roleName, const std::string& verb,
               const std::string& preposition, const std::string& permissionName, const std::string& doneLine) {
    const auto users = usersToMove(userDb, role);
    if (!users) return false;
    common::CreateUpateResponse reply;
    userDb->UpdateRoleAndUsers(role, *users, &reply);
    if (!reply.status().successfull()) {
        logging::logWarning() << "Could not " << verb << " " << permissionName << " permission " << preposition << " "
                              << roleName << " role: " << reply.status().error().text();
        return false;
    }
    logging::logInformation() << doneLine;
    for (const auto& user : *users) {
        logging::logInformation() << "Updated user " << user.fullname() << " to use new " << roleName
                                  << " role version (credentials preserved).";
    }
    logging::logInformation() << "Successfully updated " << users->size() << " users with " << roleName
                              << " role to use new version with " << permissionName << " permission.";
    return true;
}

// A default row that was not written: logs the line at error level and throws the step's text.
void require(const proto::korvane::ds::status::RequestStatus& status, const std::string& line, const char* text) {
    if (status.successfull()) return;
    logging::logError() << line;
    throw std::runtime_error(text);
}

}  // namespace

UserDb userDbOnUpdateConnection(const QSqlDatabase& connection) {
    return std::make_shared<korvane::dblayer::DbUserManagement>(dbcore::SchemaUpdaterBase::shareConnection(connection));
}

void insertUserManagementDefaults(const UserDb& userDb) {
    logging::logInformation() << "Database: inserting default User management data.";
    const projectconfig::UserManagementConfig config;
    for (const auto& group : config.getPermissionGroups().permission_groups()) {
        for (const auto& member : group.permissions()) {
            common::CreateUpateResponse reply;
            userDb->InsertPermission(member.permission(), &reply,
                                     QUuid::fromString(QString::fromStdString(member.permission().uuid())));
            require(reply.status(), "Db Error: while inserting default permission: name: " + member.permission().name(),
                    "Error: while inserting default permission.");
        }
    }
    for (const auto& role : config.getDefaultRoles().roles()) {
        common::CreateUpateResponse reply;
        userDb->CreateRole(role, &reply);
        require(reply.status(), "Db Error: while inserting default role: name: " + role.header().name(),
                "Error: while inserting default role.");
    }
    for (const auto& policy : config.getDefaultPolicies().policies()) {
        common::CreateUpateResponse reply;
        userDb->CreatePolicy(policy, &reply);
        require(reply.status(), "Db Error: while inserting default policy", "Error: while inserting default policy.");
    }
    logging::logInformation() << "Database: inserting default User.";
    for (const auto& user : config.getDefaultUsers().users()) {
        common::CreateUpateResponse reply;
        userDb->CreateUser(user, &reply);
        require(reply.status(), "Db Error: while inserting default user: name: " + user.header().name(),
                "Error: while inserting default user.");
    }
}

bool preserveUserCredentials(const UserDb& userDb, proto::korvane::ds::usermanagement::User& user) {
    return korvane::usermanagement::carryStoredCredentials(*userDb, user);
}

bool insertPermission(const UserDb& userDb, const PermissionMessage& permission) {
    logging::logInformation() << "Database: inserting " << permission.name() << " permission.";
    common::CreateUpateResponse reply;
    userDb->InsertPermission(permission, &reply, QUuid::fromString(QString::fromStdString(permission.uuid())));
    const auto& status = reply.status();
    if (status.successfull()) {
        logging::logInformation() << "Successfully created " << permission.name() << " permission.";
        return true;
    }
    if (isDuplicate(status.error())) {
        logging::logInformation() << permission.name() << " permission already exists, skipping creation.";
        return true;
    }
    logging::logError() << "Db Error: while inserting " << permission.name() << " permission: " << permission.name();
    logging::logError() << "Error details: " << status.error().text();
    logging::logError() << "Debug info: " << status.error().debuginfo();
    return false;
}

bool addPermissionToRole(const UserDb& userDb, const std::string& roleUuid, const std::string& roleName,
                         const PermissionMessage& permission) {
    logging::logInformation() << "Database: checking if " << roleName << " role needs " << permission.name()
                              << " permission.";
    auto role = readRole(userDb, roleUuid,
                         "Could not find " + roleName + " role to add " + permission.name() +
                             " permission. The permission may need to be added manually.",
                         roleName);
    if (!role) return false;
    const auto& held = role->permissions();
    if (std::any_of(held.begin(), held.end(), [&](const um::Permission& p) { return p.uuid() == permission.uuid(); })) {
        logging::logInformation() << roleName << " role already has " << permission.name()
                                  << " permission, skipping update.";
        return true;
    }
    auto& added = *role->add_permissions();
    added.set_uuid(permission.uuid());
    added.set_name(permission.name());
    return storeRole(userDb, *role, roleName, "add", "to", permission.name(),
                     "Successfully added " + permission.name() + " permission to " + roleName + " role.");
}

bool removePermissionFromRole(const UserDb& userDb, const std::string& roleUuid, const std::string& roleName,
                              const PermissionMessage& permission) {
    logging::logInformation() << "Database: checking if " << roleName << " role has " << permission.name()
                              << " permission to remove.";
    auto role = readRole(userDb, roleUuid,
                         "Could not find " + roleName + " role to remove " + permission.name() +
                             " permission. The permission may need to be removed manually.",
                         roleName);
    if (!role) return false;
    auto& held = *role->mutable_permissions();
    const auto kept = std::remove_if(held.begin(), held.end(),
                                     [&](const um::Permission& p) { return p.uuid() == permission.uuid(); });
    if (kept == held.end()) {
        logging::logInformation() << roleName << " role does not have " << permission.name()
                                  << " permission, skipping removal.";
        return true;
    }
    held.erase(kept, held.end());
    return storeRole(userDb, *role, roleName, "remove", "from", permission.name(),
                     "Successfully removed " + permission.name() + " permission from " + roleName + " role.");
}

}  // namespace korvane::tessaro::dblayer
