#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <string>

namespace korvane::projectconfig {

// The default data of the user management: what a new database starts with.
class BaseUsermanagementConfig {
public:
    virtual ~BaseUsermanagementConfig() = default;
    virtual const std::string& getConfigVersion() const = 0;
    virtual const proto::korvane::ds::usermanagement::PermissionGroupList& getPermissionGroups() const = 0;
    virtual const proto::korvane::ds::usermanagement::RoleList& getDefaultRoles() const = 0;
    virtual const proto::korvane::ds::usermanagement::UserList& getDefaultUsers() const = 0;
    virtual const proto::korvane::ds::usermanagement::PolicyList& getDefaultPolicies() const = 0;
};

}  // namespace korvane::projectconfig
