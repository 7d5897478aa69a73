#pragma once

#include "usermanagement/BaseUsermanagementConfig.h"

#include <mutex>
#include <string>
#include <vector>

namespace korvane::tessaro::projectconfig {

// The default permissions and their groups, the five predefined roles, the default user and
// the two policies. Filled by the constructor and never changed; each instance draws a new
// salt for the default user. The default user's slow hash is made only when its rows are asked
// for (a new database), not at every start.
class UserManagementConfig : public korvane::projectconfig::BaseUsermanagementConfig {
public:
    using PermissionGroupList = proto::korvane::ds::usermanagement::PermissionGroupList;
    using RoleList = proto::korvane::ds::usermanagement::RoleList;
    using UserList = proto::korvane::ds::usermanagement::UserList;
    using PolicyList = proto::korvane::ds::usermanagement::PolicyList;

    // defaultUserPassword: the setting of that name, empty unless configured.
    explicit UserManagementConfig(const std::string& defaultUserPassword = std::string());

    const std::string& getConfigVersion() const override { return configVersion; }
    const PermissionGroupList& getPermissionGroups() const override { return permissionGroups; }
    const RoleList& getDefaultRoles() const override { return roles; }
    const UserList& getDefaultUsers() const override;
    const PolicyList& getDefaultPolicies() const override { return policies; }

private:
    using PermissionWithDefaultState = proto::korvane::ds::usermanagement::PermissionWithDefaultState;
    using Role = proto::korvane::ds::usermanagement::Role;
    using User = proto::korvane::ds::usermanagement::User;

    void fillDefaults(const std::string& defaultUserPassword);
    static PermissionWithDefaultState makePermission(const std::string& id, const std::string& name, bool granted);
    // Created and edited by its own item at time, version "1", active, with the given permissions.
    static Role makeDefaultRole(const std::string& itemId, const std::string& versionId, const std::string& name,
                                const std::string& time, bool predefined,
                                const std::vector<PermissionWithDefaultState>& granted);
    // As a role's header, holding the role's current version, locked, blocked and bound to change
    // the plain password, which getDefaultUsers hashes.
    static User makeDefaultUser(const std::string& itemId, const std::string& versionId, const std::string& name,
                                const std::string& time, bool predefined, const Role& role, const std::string& password);
    void hashDefaultUserPassword() const;

    std::string configVersion{"0.0.1"};
    PermissionGroupList permissionGroups;
    RoleList roles;
    mutable UserList users;
    mutable std::once_flag defaultUserHashed;
    PolicyList policies;
};

}  // namespace korvane::tessaro::projectconfig
