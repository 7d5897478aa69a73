#pragma once

#include "dblayer/ApplicationSettingsDatabaseInterface.h"

namespace korvane::applicationsettings {

// The audit trail records who did what: it is switched on only while user management is on
// (a user-management setting that cannot be read counts as off), so that the two never stand
// as "trail on, user management off".

inline constexpr const char* AUDIT_TRAIL_NEEDS_USER_MANAGEMENT_TEXT =
    "The audit trail can be switched on only while user management is on";

// On in the store and readable there.
bool userManagementCountsAsOn(ApplicationSettingsDatabaseInterface& store);

// A write that leaves the trail at `writtenOn` is refused while user management does not count
// as on, unless it leaves the trail off.
bool auditTrailSwitchOnRefused(bool writtenOn, ApplicationSettingsDatabaseInterface& store);

}  // namespace korvane::applicationsettings
