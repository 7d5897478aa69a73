#include "usermanagement/LoginStanding.h"

namespace korvane::usermanagement {

std::optional<um::RegistrationRulesPolicy> storedRegistrationRules(UserManagementDatabaseInterface& database) {
    common::GenericResponse reply;
    database.GetRegistrationRulesPolicy(&reply);
    um::RegistrationRulesPolicy rules;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&rules)) return std::nullopt;
    return rules;
}

LoginStanding loginStanding(const um::User& user, UserManagementDatabaseInterface& database,
                            FailureClock& failureClock, std::chrono::system_clock::time_point now) {
    LoginStanding standing;
    if (!user.is_active()) {
        standing.code = um::kUserIsNotActive;
    } else if (user.is_blocked()) {
        standing.code = um::kUserBlocked;
    } else if (user.is_locked()) {
        standing.code = um::kUserLocked;
    }
    if (standing.code != um::kOk) return standing;
    const auto failed = database.GetFailedLoginsSinceSuccess(user.header().itemuuid());
    if (!failed) {
        standing.code = um::kErrorDb;
        return standing;
    }
    standing.rule = lockoutRuleOf(storedRegistrationRules(database));
    standing.failures = failed->count;
    // The newest failed password: refusals while locked are not counted, so the pause runs
    // from the failure that reached the limit.
    const auto newestFailure = parseTimestamp(failed->lastAttemptTs);
    if (failed->count > 0 && standing.rule.pauseSeconds > 0) {
        // A stored time that cannot be read places the failure now: the whole pause.
        const auto since = failureClock.since(user.header().itemuuid(), failed->newestSequence,
                                              newestFailure.value_or(now), now,
                                              std::chrono::seconds(standing.rule.pauseSeconds));
        standing.pauseSecondsLeft = pauseSecondsLeft(standing.rule, failed->count, since);
    }
    if (standing.pauseSecondsLeft > 0) standing.code = um::kUserLocked;
    return standing;
}

}  // namespace korvane::usermanagement
