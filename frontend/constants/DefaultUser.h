#pragma once

#include "constants/UserManagementDefaults.h"

#include <string>

namespace korvane::frontend::constants {

// The acting user whenever user management is switched off.
inline const std::string& DEFAULT_USER_UUID = korvane::constants::DEFAULT_USER_ID;

}  // namespace korvane::frontend::constants
