#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <string>

// The local password rules as the touch screen checks them: minimum length (a negative
// minimum checks none), at most 56 characters, and the character kinds switched on.
namespace korvane::usermanagement {

inline constexpr int PASSWORD_MAX_LENGTH = 56;

bool meetsPasswordRules(const std::string& password, const proto::korvane::ds::usermanagement::LocalPasswordRulesPolicy& rules);

}  // namespace korvane::usermanagement
