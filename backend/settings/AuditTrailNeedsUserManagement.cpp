/*
 * Ties switching the audit trail on to the stored user-management setting, read afresh on each
 * call; a write that leaves the trail off does not touch the store.
 */
#include "settings/AuditTrailNeedsUserManagement.h"

namespace korvane::applicationsettings {

bool userManagementCountsAsOn(ApplicationSettingsDatabaseInterface& store) {
    SettingsMessages::UserManagementSettingsResponse reply;
    store.GetUserManagementSettings(&reply);
    return reply.status().successfull() && reply.usermanagementsettings().enabled();
}

bool auditTrailSwitchOnRefused(bool writtenOn, ApplicationSettingsDatabaseInterface& store) {
    return writtenOn && !userManagementCountsAsOn(store);
}

}  // namespace korvane::applicationsettings
