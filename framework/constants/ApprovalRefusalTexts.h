#pragma once

// The trail's reasons for a refused log-in or approval, which the touch interface shows in its language.
namespace korvane::constants {

inline constexpr const char* APPROVAL_WRONG_CREDENTIALS = "wrong user name or password";
inline constexpr const char* APPROVAL_USER_LOCKED = "the user is locked";
inline constexpr const char* APPROVAL_USER_PAUSED = "the user waits out the pause after failed log-ins";
inline constexpr const char* APPROVAL_USER_BLOCKED = "the user is blocked";
inline constexpr const char* APPROVAL_USER_NOT_ACTIVE = "the user is not active";
inline constexpr const char* APPROVAL_TEMPORARY_PASSWORD = "the user has to change the temporary password";
inline constexpr const char* APPROVAL_NO_PERMISSION = "the user lacks the permission to approve";
inline constexpr const char* APPROVAL_EXCLUDED_USER = "whoever started or already approved the operation cannot approve it";

}  // namespace korvane::constants
