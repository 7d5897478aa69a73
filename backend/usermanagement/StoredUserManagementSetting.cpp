/*
 * Asks the settings store afresh at each call and gives nothing without a store, after a failed
 * reply or when the reply lacks the settings message.
 */
#include "usermanagement/StoredUserManagementSetting.h"

namespace korvane::usermanagement {

std::optional<bool> StoredUserManagementSetting::isUserManagementEnabled() {
    if (!store) return std::nullopt;
    applicationsettings::SettingsMessages::UserManagementSettingsResponse reply;
    store->GetUserManagementSettings(&reply);
    if (!reply.status().successfull() || !reply.has_usermanagementsettings()) return std::nullopt;
    return reply.usermanagementsettings().enabled();
}

}  // namespace korvane::usermanagement
