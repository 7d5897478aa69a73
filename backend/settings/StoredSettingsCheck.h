#pragma once

#include "dblayer/ApplicationSettingsDatabaseInterface.h"

#include <string>
#include <vector>

namespace korvane::applicationsettings {

inline constexpr const char* STORED_SETTINGS_PROBLEM_TITLE = "Stored settings need attention";
inline constexpr const char* TRAIL_ON_USER_MANAGEMENT_OFF_STORED_TEXT =
    "The audit trail is on while user management is off (a database of an older release), so the trail cannot "
    "name who acted. Switch user management on in the settings; the audit trail stays on.";

// What the store holds that no write of this release leaves behind: a record that its reader
// cannot read, and the audit trail on while user management is off. One text per finding, each
// with the way out; empty when the store holds neither. Reads only; the caller's thread.
std::vector<std::string> storedSettingsProblems(ApplicationSettingsDatabaseInterface& store);

}  // namespace korvane::applicationsettings
