#pragma once

#include <optional>

namespace korvane::usermanagement {

// Where the acting-user check reads whether user management is switched on. Nothing means the
// setting cannot be read, which counts as switched on.
class UserManagementSetting {
public:
    virtual ~UserManagementSetting() = default;
    virtual std::optional<bool> isUserManagementEnabled() = 0;
};

// Until the application settings answer: the stricter choice, always on.
class UnreadableUserManagementSetting : public UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return std::nullopt; }
};

}  // namespace korvane::usermanagement
