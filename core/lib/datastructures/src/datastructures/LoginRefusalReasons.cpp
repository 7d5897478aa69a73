/*
 * Maps a refusal's status code to the reason text for the audit trail.
 */
#include "datastructures/LoginRefusalReasons.h"

#include "constants/ApprovalRefusalTexts.h"

namespace korvane::datastructures {

namespace um = proto::korvane::ds::usermanagement;

const char* loginRefusalReason(const um::ExtendedStatus& refusal) {
    switch (refusal.status()) {
    // These three share one text, so the reason does not tell which of them occurred.
    case um::kNotFound:
    case um::kInvalidInput:
    case um::kInvalidCredentials: return constants::APPROVAL_WRONG_CREDENTIALS;
    case um::kUserLocked:
        // One status covers two cases: 30 seconds left reads as a pause, 0 as a lock.
        return refusal.pause_seconds_left() > 0 ? constants::APPROVAL_USER_PAUSED : constants::APPROVAL_USER_LOCKED;
    case um::kUserBlocked: return constants::APPROVAL_USER_BLOCKED;
    case um::kUserIsNotActive: return constants::APPROVAL_USER_NOT_ACTIVE;
    case um::KUserHasToChangePassword: return constants::APPROVAL_TEMPORARY_PASSWORD;
    case um::kInvalidPermission: return constants::APPROVAL_NO_PERMISSION;
    case um::kInvalidUser: return constants::APPROVAL_EXCLUDED_USER;
    default: return "";
    }
}

}  // namespace korvane::datastructures
