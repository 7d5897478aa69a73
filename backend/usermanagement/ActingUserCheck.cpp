/*
 * Decides whether a named user may run a guarded operation. The public checks first ask whether
 * user management is on, except the approver check, which skips that question. They then go
 * through two stages: the user's own standing, read from the database and judged by loginStanding,
 * and after it the search of the user's permissions for the wanted name. Users acting on
 * themselves need only the first stage. Nothing is cached here, so each check that gets that far
 * reads the user afresh.
 */
#include "usermanagement/ActingUserCheck.h"

#include <QUuid>

#include "logging/Logger.h"
#include "usermanagement/LoginStanding.h"
#include "usermanagement/ManagerStatus.h"

namespace korvane::usermanagement {

namespace {
// Compares parsed values, so two spellings of one UUID, such as upper and lower case, match. Text
// that does not parse gives a null QUuid; without the isNull test two unreadable texts would count
// as the same user.
bool sameUuid(const std::string& a, const std::string& b) {
    const QUuid left = QUuid::fromString(QString::fromStdString(a));
    return !left.isNull() && left == QUuid::fromString(QString::fromStdString(b));
}
}  // namespace

// Calling an empty std::function throws, so a missing clock is replaced here and later code calls
// it untested. A failure clock made here is private to this object: it knows nothing of failures
// placed on another one.
ActingUserCheck::ActingUserCheck(std::shared_ptr<UserManagementDatabaseInterface> d,
                                 std::shared_ptr<UserManagementSetting> s, Clock c, std::shared_ptr<FailureClock> f)
    : database(std::move(d)),
      setting(std::move(s)),
      clock(c ? std::move(c) : Clock([] { return std::chrono::system_clock::now(); })),
      failureClock(f ? std::move(f) : std::make_shared<FailureClock>()) {}

// A null setting and an unreadable value both count as on; only a stored false switches the checks
// off.
bool ActingUserCheck::enabled() const {
    const auto value = setting ? setting->isUserManagementEnabled() : std::nullopt;
    return value.value_or(true);
}

um::StatusCode ActingUserCheck::standing(const std::string& actingUserUuid, bool temporaryPasswordAllowed,
                                        std::string* why) const {
    const auto refused = [why](const std::string& text) {
        if (why) *why = text;
        return um::kInvalidUser;
    };
    // A null database ends here with the same refusal as a malformed UUID, so the code below, and
    // standingWith after it, can dereference the pointer.
    if (!database || QUuid::fromString(QString::fromStdString(actingUserUuid)).isNull())
        return refused("no acting user was given");
    common::UniqueID id;
    id.set_uuid(actingUserUuid);
    common::GenericResponse reply;
    database->GetASpecificUser(id, &reply);
    um::User user;
    // UnpackTo also fails when the reply carries another message type, so a successful status
    // alone does not let a user through.
    if (!reply.status().successfull() || !reply.data().UnpackTo(&user)) return refused("the acting user is not known");
    const um::StatusCode login = loginStanding(user, *database, *failureClock, clock()).code;
    // A temporary password matters only once the log-in standing is good: a blocked user who also
    // has one is reported with the log-in code, and temporaryPasswordAllowed never excuses a block
    // or a lock.
    if (login != um::kOk || (user.has_to_change_password() && !temporaryPasswordAllowed)) {
        const std::string standing = login != um::kOk ? um::StatusCode_Name(login) : "temporary password";
        logging::logWarning() << "Acting user " << actingUserUuid << " does not stand: " << standing;
        return refused("the acting user cannot act (" + standing + ")");
    }
    return um::kOk;
}

um::StatusCode ActingUserCheck::check(const std::string& actingUserUuid, const std::string& permissionName) const {
    if (!enabled()) return um::kOk;
    return standingWith(actingUserUuid, permissionName);
}

um::StatusCode ActingUserCheck::checkApprover(const std::string& approverUuid, const std::string& permissionName) const {
    return standingWith(approverUuid, permissionName);
}

um::StatusCode ActingUserCheck::standingWith(const std::string& userUuid, const std::string& permissionName,
                                            std::string* why) const {
    // Standing comes first because it proves the database pointer usable for the call below, and
    // so that a user who cannot act gets kInvalidUser rather than kInvalidPermission.
    if (const auto code = standing(userUuid, false, why); code != um::kOk) return code;
    common::UniqueID id;
    id.set_uuid(userUuid);
    common::GenericResponse reply;
    database->GetAllPermisionsOfASpecificUser(id, &reply);
    um::PermissionList permissions;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&permissions)) {
        if (why) *why = "the acting user's permissions cannot be read";
        return um::kInvalidPermission;
    }
    for (const auto& permission : permissions.permissions()) {
        // The match is exact and case-sensitive; an empty list falls through to the refusal.
        if (permission.name() == permissionName) return um::kOk;
    }
    if (why) *why = "the acting user lacks the permission";
    return um::kInvalidPermission;
}

um::StatusCode ActingUserCheck::checkSelfOrPermission(const std::string& actingUserUuid,
                                                      const std::string& targetUserUuid,
                                                      const std::string& permissionName) const {
    if (!enabled()) return um::kOk;
    // Acting on oneself needs no permission, but a temporary password still refuses here, unlike
    // in checkPasswordChange.
    if (sameUuid(actingUserUuid, targetUserUuid)) return standing(actingUserUuid);
    return check(actingUserUuid, permissionName);
}

um::StatusCode ActingUserCheck::checkPasswordChange(const std::string& actingUserUuid,
                                                    const std::string& targetUserUuid,
                                                    const std::string& permissionName) const {
    if (!enabled()) return um::kOk;
    if (sameUuid(actingUserUuid, targetUserUuid)) return standing(actingUserUuid, true);
    return check(actingUserUuid, permissionName);
}

bool ActingUserCheck::permits(const std::string& actingUserUuid, const std::string& permissionName,
                              proto::korvane::ds::status::RequestStatus* reply) const {
    // On a pass the reply stays untouched. A refusal writes to it without a null test, so callers
    // must supply one.
    if (!enabled()) return true;
    std::string why;
    const auto code = standingWith(actingUserUuid, permissionName, &why);
    if (code == um::kOk) return true;
    logging::logWarning() << "Acting user " << actingUserUuid << " refused for \"" << permissionName
                          << "\": " << um::StatusCode_Name(code) << " (" << why << ")";
    setExtendedStatus(reply, code);
    reply->mutable_error()->set_text("Refused for \"" + permissionName + "\": " + why);
    return false;
}

}  // namespace korvane::usermanagement
