#pragma once

#include "usermanagement/FailureClock.h"
#include "usermanagement/LoginRules.h"
#include "dblayer/UserManagementDatabaseInterface.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace korvane::usermanagement {

// The stored registration rules; nothing when they cannot be read.
std::optional<um::RegistrationRulesPolicy> storedRegistrationRules(UserManagementDatabaseInterface& database);

// Whether a log-in of the stored user is let in as far as its password does not decide:
// kUserIsNotActive, kUserBlocked, kUserLocked (by the flag or by failed log-ins within the
// pause of the registration rules), kErrorDb when the failed log-ins cannot be read, else kOk.
// The pause runs on the failure clock; `now` (the wall clock) only places a failure stored
// before this process saw it.
struct LoginStanding {
    um::StatusCode code = um::kOk;
    LockoutRule rule;   // read once the flags passed
    int failures = 0;   // failed log-ins since the newest success
    std::int64_t pauseSecondsLeft = 0;  // kUserLocked by the pause: the seconds it has left
};
LoginStanding loginStanding(const um::User& user, UserManagementDatabaseInterface& database,
                            FailureClock& failureClock, std::chrono::system_clock::time_point now);

}  // namespace korvane::usermanagement
