#pragma once

#include "constants/UserManagementDefaults.h"

#include <string>

// Texts stored in the event-type column of the authentication log.
namespace korvane::constants {

inline const std::string AUTH_EVENT_NAME_UNKNOWN = "Unknown";
inline const std::string AUTH_EVENT_NAME_LOGIN_SUCCESS = "LoginSuccess";
inline const std::string AUTH_EVENT_NAME_LOGIN_FAILURE = "LoginFailure";
inline const std::string AUTH_EVENT_NAME_LOGOUT_SUCCESS = "LogoutSuccess";
inline const std::string AUTH_EVENT_NAME_LOGOUT_FAILURE = "LogoutFailure";
inline const std::string AUTH_EVENT_NAME_PASSWORD_CHANGE = "PasswordChange";
inline const std::string AUTH_EVENT_NAME_PASSWORD_RESET = "PasswordReset";

// Texts stored in the details column of a refused log-in. Only the password refusal counts
// towards the lock-out; the others are refused before the password matters.
inline const std::string AUTH_DETAILS_NOT_ACTIVE = "UserIsNotActive";
inline const std::string AUTH_DETAILS_BLOCKED = "UserBlocked";
inline const std::string AUTH_DETAILS_LOCKED = "UserLocked";
inline const std::string AUTH_DETAILS_PASSWORD_INCORRECT = "PasswordIncorrect";

} // namespace korvane::constants
