#pragma once

#include "korvane_datastructures_status.pb.h"
#include "dblayer/UserManagementDatabaseInterface.h"
#include "usermanagement/FailureClock.h"
#include "usermanagement/UserManagementSetting.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace korvane::usermanagement {

// The check of the user named as the acting user of a guarded operation. While user
// management is on (or its setting unreadable), the user must stand as a log-in would let
// them in (active, neither blocked nor locked by the flag or by failed log-ins) and not be on
// a temporary password (else kInvalidUser), and hold the permission through an active role
// version (else kInvalidPermission). While it is off, every request passes.
class ActingUserCheck {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Without a clock the system clock places failures stored before they were seen; without a
    // failure clock one of its own on the steady clock tells when a lock-out ends.
    ActingUserCheck(std::shared_ptr<UserManagementDatabaseInterface> database,
                    std::shared_ptr<UserManagementSetting> setting, Clock clock = nullptr,
                    std::shared_ptr<FailureClock> failureClock = nullptr);

    // kOk when the acting user may run an operation guarded by the permission of that name.
    um::StatusCode check(const std::string& actingUserUuid, const std::string& permissionName) const;
    // kOk when the acting user is the target user (in good standing) or may manage users.
    um::StatusCode checkSelfOrPermission(const std::string& actingUserUuid, const std::string& targetUserUuid,
                                         const std::string& permissionName) const;
    // As checkSelfOrPermission for a password change: users changing their own password may
    // be on a temporary one, which is what the change is for.
    um::StatusCode checkPasswordChange(const std::string& actingUserUuid, const std::string& targetUserUuid,
                                       const std::string& permissionName) const;
    // kOk when the user may approve an operation guarded by the permission of that name: as
    // check(), whether user management is on or off.
    um::StatusCode checkApprover(const std::string& approverUuid, const std::string& permissionName) const;
    // For writes outside user management: true when the check passes; otherwise the reply is
    // marked refused with the check's code and a text saying which check failed, and the
    // refusal logged.
    bool permits(const std::string& actingUserUuid, const std::string& permissionName,
                 proto::korvane::ds::status::RequestStatus* reply) const;

private:
    bool enabled() const;
    // Each sets why (when given) to the check that failed.
    um::StatusCode standing(const std::string& actingUserUuid, bool temporaryPasswordAllowed = false,
                            std::string* why = nullptr) const;
    um::StatusCode standingWith(const std::string& userUuid, const std::string& permissionName,
                                std::string* why = nullptr) const;

    std::shared_ptr<UserManagementDatabaseInterface> database;
    std::shared_ptr<UserManagementSetting> setting;
    Clock clock;
    std::shared_ptr<FailureClock> failureClock;
};

}  // namespace korvane::usermanagement
