#pragma once

#include "dblayer/ApplicationSettingsDatabaseInterface.h"
#include "usermanagement/UserManagementSetting.h"

#include <memory>

namespace korvane::usermanagement {

// The user-management setting as the settings store holds it, read at every check; nothing
// when the store cannot answer.
class StoredUserManagementSetting : public UserManagementSetting {
public:
    explicit StoredUserManagementSetting(std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store)
        : store(std::move(store)) {}

    std::optional<bool> isUserManagementEnabled() override;

private:
    std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store;
};

}  // namespace korvane::usermanagement
