// The authentication half of the manager: log-in with lock-out, log-out, password changes
// and the password checks.
#include "usermanagement/UsermanagementManager.h"

#include <algorithm>

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "constants/AuthLogNames.h"
#include "constants/UserManagementDefaults.h"
#include "datastructures/LoginRefusalReasons.h"
#include "usermanagement/LoginStanding.h"
#include "usermanagement/ManagerStatus.h"

namespace korvane::usermanagement {

namespace {
const std::string& DETAILS_NOT_ACTIVE = constants::AUTH_DETAILS_NOT_ACTIVE;
const std::string& DETAILS_BLOCKED = constants::AUTH_DETAILS_BLOCKED;
const std::string& DETAILS_LOCKED = constants::AUTH_DETAILS_LOCKED;
const std::string& DETAILS_PASSWORD_INCORRECT = constants::AUTH_DETAILS_PASSWORD_INCORRECT;
const char* const UNKNOWN_USER_TEXT = "No user of that name";

// Whole days between the calendar dates of a stored time stamp and now (local time).
std::optional<std::int64_t> daysSince(const std::string& ts, std::chrono::system_clock::time_point now) {
    // A stored time that cannot be read gives nothing, which the caller has to tell apart from 0
    // days.
    const auto then = parseTimestamp(ts);
    if (!then) return std::nullopt;
    // Both times are cut to their dates before subtracting, so 23:50 to 00:10 the next day is 1
    // day although 20 minutes passed, and 00:10 to 23:50 on one date is 0.
    const auto dateOf = [](std::chrono::system_clock::time_point t) {
        return QDateTime::fromSecsSinceEpoch(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count())
            .date();
    };
    return dateOf(*then).daysTo(dateOf(now));
}
// The log's details of a refusal that comes before the password.
const std::string& refusalDetails(um::StatusCode code) {
    if (code == um::kUserIsNotActive) return DETAILS_NOT_ACTIVE;
    // The locked flag and the pause after failed log-ins share one text. login handles kErrorDb
    // before it asks for details, so that code does not end up here as locked.
    return code == um::kUserBlocked ? DETAILS_BLOCKED : DETAILS_LOCKED;
}
// A refusal of a log-in or an approval before the user is known; an unknown name says so.
void refuseUnknown(um::StatusCode code, proto::korvane::ds::status::RequestStatus* response) {
    // setExtendedStatus leaves the error text alone, so it survives the next line; other codes get
    // no text here.
    if (code == um::kNotFound) response->mutable_error()->set_text(UNKNOWN_USER_TEXT);
    setExtendedStatus(response, code);
}
// A UUID in any of its written forms: blanks around it, braces or none, one pair more.
QUuid uuidOf(const std::string& text) {
    QString uuid = QString::fromStdString(text).trimmed();
    // "{{x}}" becomes "{x}", which QUuid reads. Text that is no UUID yields the null UUID, so
    // callers must test for it before comparing.
    if (uuid.startsWith("{{") && uuid.endsWith("}}")) uuid = uuid.mid(1, uuid.size() - 2);
    return QUuid::fromString(uuid);
}
// A fetched user made ready to become its next version, written by the acting user.
void asNextVersionBy(um::User& user, const std::string& actingUser) {
    // What identifies the old version is cleared so that it cannot pass for the next one's; the
    // item id and the creation fields stay, since the item is the same.
    auto& header = *user.mutable_header();
    header.clear_editedatts();
    header.clear_itemversionuuid();
    header.clear_version();
    header.set_editedbyuseruuid(actingUser);
}
}  // namespace

// On failure code says why and itemId is untouched; on success code is not written, so callers
// start it at kOk.
bool UsermanagementManager::resolveUserIdsByName(const std::string& name, std::string& itemId, std::string& versionId,
                                                 um::StatusCode& code) {
    if (name.empty()) {
        code = um::kInvalidInput;
        return false;
    }
    // Without this flag a failed read and an unknown name would look the same, as both return no
    // item.
    bool readFailed = false;
    const auto item = database->GetUserIdByUsername(name, &readFailed);
    if (!item) {
        // No user of that name (one an import removed among them) is an unknown user.
        code = readFailed ? um::kErrorDb : um::kNotFound;
        return false;
    }
    if (!database->GetCurrentVersionIdOfUser(*item, versionId)) {
        // The item exists at this point, so a missing current version is a database fault and not
        // an unknown user.
        code = um::kErrorDb;
        return false;
    }
    itemId = *item;
    return true;
}

std::optional<UsermanagementManager::ResolvedUser> UsermanagementManager::resolveUser(const std::string& name,
                                                                                    um::StatusCode& code) {
    ResolvedUser user;
    if (!resolveUserIdsByName(name, user.itemUuid, user.versionUuid, code)) return std::nullopt;
    return user;
}

// Takes no lock itself, so login can run the slow hash before it takes the mutex. The result has
// three shapes: no user when the input is empty or the name did not resolve, a user with a failure
// code when the password check failed, and a user with the code left alone when the password
// matched.
UsermanagementManager::PasswordCheck UsermanagementManager::verifyCredentials(const std::string& name,
                                                                             const std::string& password) {
    PasswordCheck check;
    if (name.empty() || password.empty()) {
        check.code = um::kInvalidInput;
        return check;
    }
    check.user = resolveUser(name, check.code);
    if (!check.user) return check;
    um::UserCredentials stored;
    if (!database->GetPasswordHashAndSalt(check.user->versionUuid, stored)) {
        check.code = um::kErrorDb;
    } else if (!verifyPassword(password, stored.password_hash(), stored.password_salt())) {
        check.code = um::kInvalidCredentials;
    } else if (isLegacyHash(stored.password_hash())) {
        // Reached only after the password matched, the one moment when its text is known to be
        // right. The new hash is merely carried in the result; login stores it once the user is
        // let in.
        const auto upgraded = hashPassword(password);
        check.upgradedHash = upgraded.hash;
        check.upgradedSalt = upgraded.salt;
    }
    return check;
}

// A failure that cannot be recorded turns the reply into kErrorDb. Callers therefore compare the
// reply's code with the one they passed to learn whether the event was stored.
void UsermanagementManager::refuseLogin(const ResolvedUser& user, const std::string& details, um::StatusCode code,
                                        RequestStatus* response) {
    setExtendedStatus(response, recordEvent(user, um::kLoginFailure, details) ? code : um::kErrorDb);
}

// Stores a new version of the user with the blocked flag set, and returns false when a step before
// or during the update fails. The stored user is copied, so the caller's message keeps its old
// version.
bool UsermanagementManager::blockUser(const um::User& stored, const std::string& operation) {
    um::User user = stored;
    user.set_is_blocked(true);
    // Comes before the update so that the new version is not written without its credentials.
    if (!carryStoredCredentials(*database, user)) return false;
    auto& header = *user.mutable_header();
    const auto count = database->GetNumberOfVersionsOfUser(header.itemuuid());
    if (!count) return false;
    // Versions are numbered by count: a user with three stored versions gets "4".
    header.set_version(std::to_string(*count + 1));
    header.set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    header.set_editedatts(now());
    common::CreateUpateResponse reply;
    database->UpdateUser(user, &reply);
    if (!reply.status().successfull()) return false;
    // The database may answer with a version id other than the one made above; the trail entry has
    // to name the stored one.
    if (reply.has_itemversionuuidpair()) header.set_itemversionuuid(reply.itemversionuuidpair().versionuuid());
    if (trail) trail(userBlockedEntry(user, operation));
    return true;
}

// Must run after refuseLogin has recorded the failure and under the same lock, so that the newest
// sequence read here is that failure's.
void UsermanagementManager::placeNewestFailure(const std::string& itemUuid) {
    // Unread, the failure is placed from its stored time at the next log-in.
    const auto failed = database->GetFailedLoginsSinceSuccess(itemUuid);
    if (failed && failed->count > 0) failureClock->placeNow(itemUuid, failed->newestSequence);
}

// The password is checked first, but its result is used last: the flags and the pause decide
// before it, so a locked user gets the same answer whether or not the password matched. Refusals
// of a known user are recorded in either mode; recordSuccess decides whether a success is, and how
// a name that did not resolve is answered. The operation goes to the trail if this log-in blocks
// the user.
void UsermanagementManager::login(const um::UserCredentials& request, RequestStatus* response, bool recordSuccess,
                                  const std::string& operation) {
    PasswordCheck check = verifyCredentials(request.username(), request.password_plantext());
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (check.user) {
        // A password change between the check and the lock is checked again.
        std::string current;
        // A different current version means the first check may have used an outdated hash. The
        // second one runs under the lock, where ChangePassword cannot store a new version in
        // between.
        if (database->GetCurrentVersionIdOfUser(check.user->itemUuid, current) && current != check.user->versionUuid) {
            check = verifyCredentials(request.username(), request.password_plantext());
        }
    }
    if (!check.user) {
        // When successes are recorded, empty input and a failed name lookup end as kErrorDb below;
        // otherwise they keep their own code. An unknown name is kNotFound in both modes.
        if (!recordSuccess || check.code == um::kNotFound) return refuseUnknown(check.code, response);
        common::GenericResponse reply;
        fetchUser("", reply);
        *response = reply.status();
        return setErrorDbStatus(response);
    }
    common::GenericResponse reply;
    const auto user = fetchUser(check.user->itemUuid, reply);
    if (!reply.status().successfull()) {
        *response = reply.status();
        return setErrorDbStatus(response);
    }
    // The read itself succeeded here, so a missing user is kError and not kErrorDb.
    if (!user) return setExtendedStatus(response, um::kError);
    // Read under the lock that also covers recording the failure, so two log-ins at once through
    // this manager cannot both count from the same number of failures.
    const LoginStanding standing = loginStanding(*user, *database, *failureClock, clock());
    if (standing.code == um::kErrorDb) return setErrorDbStatus(response);
    if (standing.code != um::kOk) {
        refuseLogin(*check.user, refusalDetails(standing.code), standing.code, response);
        // The seconds are added only if the refusal was recorded; a reply that became kErrorDb
        // stays without them. A user locked by the flag has no pause, so its reply carries none
        // either.
        if (standing.pauseSecondsLeft > 0 && extendedStatusOf(*response) == um::kUserLocked) {
            // Packing replaces the whole message, so it is read back, extended and packed again to
            // keep the code.
            um::ExtendedStatus paused = extendedStatusMessageOf(*response);
            paused.set_pause_seconds_left(standing.pauseSecondsLeft);
            setExtendedStatus(response, paused);
        }
        return;
    }
    if (check.code != um::kOk) {
        refuseLogin(*check.user, DETAILS_PASSWORD_INCORRECT, check.code, response);
        // After a wrong password, a reply that no longer says kInvalidCredentials means the
        // failure was not stored, and there is nothing new to place on the clock.
        if (extendedStatusOf(*response) == check.code) placeNewestFailure(check.user->itemUuid);
        const LockoutRule& rule = standing.rule;
        // The failures were counted before this one was recorded, hence the + 1: with a limit of 5
        // and 4 earlier failures, 5 >= 5 blocks the user. A limit of 0 never blocks. The last test
        // comes after blockUser, so the user is blocked even if the event was not stored, and only
        // the mark in the reply depends on it.
        if (rule.blockUser && rule.maxFailures > 0 && standing.failures + 1 >= rule.maxFailures &&
            blockUser(*user, operation) && extendedStatusOf(*response) == check.code) {
            um::ExtendedStatus blocked = extendedStatusMessageOf(*response);
            blocked.set_blocked_now(true);
            setExtendedStatus(response, blocked);
        }
        return;
    }
    // A log-in that cannot be logged is refused. The failure count runs since the newest success,
    // so a log-in without this entry leaves the count as it was.
    if (recordSuccess && !recordEvent(*check.user, um::kLoginSuccess, "")) return setErrorDbStatus(response);
    if (!check.upgradedHash.empty()) {
        // The outcome is not looked at: if the rewrite fails, the older hash still verifies and
        // the next log-in tries again.
        RequestStatus upgraded;
        database->ReplacePasswordHash(check.user->versionUuid, check.upgradedHash, check.upgradedSalt, &upgraded);
    }
    response->set_successfull(true);
}

// Checks the user without a success entry in the log; failures are still recorded and count
// towards the lock-out.
void UsermanagementManager::AuthenticateUser(const um::UserCredentials& request, RequestStatus* response) {
    login(request, response, false);
}

void UsermanagementManager::AuthenticateUserAndLoginAuthLogs(const um::UserCredentials& request,
                                                             RequestStatus* response) {
    login(request, response, true);
}

// An approval counts as a log-in attempt first, so wrong passwords here can pause or block the
// approver like any others.
void UsermanagementManager::AuthenticateApprover(const um::ApproverCredentials& request, RequestStatus* response) {
    login(request.credentials(), response, false, request.operation());
    if (response->successfull()) {
        // The right password alone does not approve: success is withdrawn until checkApprover has
        // passed its last test.
        response->set_successfull(false);
        checkApprover(request, response);
    }
    // Refusals by login and by checkApprover both end up here, so they reach the trail in one
    // place.
    if (!response->successfull()) recordRefusedApproval(request, *response);
}

// The tests run in a fixed order, and the first that fails sets the code: a password still to be
// changed, then the required names, then the excluded users. Success is set only at the end.
void UsermanagementManager::checkApprover(const um::ApproverCredentials& request, RequestStatus* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    common::GenericResponse reply;
    um::StatusCode code = um::kOk;
    // login has released the lock since it checked the password, so the user is read again here.
    // Whatever keeps it from being found now is answered as kErrorDb.
    const auto ids = resolveUser(request.credentials().username(), code);
    const auto user = ids ? fetchUser(ids->itemUuid, reply) : std::nullopt;
    if (!user) return setErrorDbStatus(response);
    if (user->has_to_change_password()) return setExtendedStatus(response, um::KUserHasToChangePassword);
    // An empty list asks for no permission; the excluded users are still checked.
    if (!request.permission_names().empty()) {
        common::UniqueID id;
        id.set_uuid(ids->itemUuid);
        common::GenericResponse permissionsReply;
        database->GetAllPermisionsOfASpecificUser(id, &permissionsReply);
        um::PermissionList held;
        if (!permissionsReply.status().successfull() || !permissionsReply.data().UnpackTo(&held)) {
            return setErrorDbStatus(response);
        }
        const auto same = [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
        };
        const auto holds = [&](const std::string& wanted) {
            return std::any_of(held.permissions().begin(), held.permissions().end(),
                               [&](const um::Permission& permission) { return same(permission.name(), wanted); });
        };
        const auto& wanted = request.permission_names();
        // One of the wanted names is enough: if A or B is asked for, an approver holding only B
        // passes. Names are compared without regard to case.
        if (std::none_of(wanted.begin(), wanted.end(), holds)) {
            // A role named like a required authority grants it as well.
            const std::string role = storedRoleName(user->role_uuid().itemuuid());
            // The empty test keeps a role without a name from matching an empty authority.
            const auto named = [&](const std::string& authority) { return !role.empty() && same(role, authority); };
            if (std::none_of(wanted.begin(), wanted.end(), named)) return setExtendedStatus(response, um::kInvalidPermission);
        }
    }
    // Ids are compared as parsed UUIDs, so braces and letter case make no difference. Unreadable
    // ids all parse to the null UUID; the isNull test keeps two of them from counting as the same
    // user.
    const QUuid approver = uuidOf(ids->itemUuid);
    for (const auto& excluded : request.excluded_user_uuids())
        if (!approver.isNull() && uuidOf(excluded) == approver) return setExtendedStatus(response, um::kInvalidUser);
    response->set_successfull(true);
}

void UsermanagementManager::recordRefusedApproval(const um::ApproverCredentials& request, const RequestStatus& response) {
    // A code that refuses no approver (a database fault) is not the trail's to hear of.
    const std::string reason = datastructures::loginRefusalReason(extendedStatusMessageOf(response));
    if (!trail || reason.empty()) return;
    // The name is kept as typed. If it does not resolve, the entry is written with empty ids, so
    // attempts under unknown names are on the trail too.
    ApproverOnTrail approver{request.credentials().username(), {}, {}};
    um::StatusCode code = um::kOk;
    if (const auto ids = resolveUser(approver.typedName, code)) {
        approver.itemUuid = ids->itemUuid;
        approver.versionUuid = ids->versionUuid;
    }
    trail(approvalRefusedEntry(approver, request.operation(), reason));
}

// A name that does not resolve is answered with kNotFound, whatever the cause. Success is reported
// only once the log-out event is stored.
void UsermanagementManager::AuthenticateUserAndLogoutAuthLogs(const um::UserCredentials& request,
                                                              RequestStatus* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (request.username().empty()) return setExtendedStatus(response, um::kInvalidInput);
    um::StatusCode code = um::kOk;
    const auto user = resolveUser(request.username(), code);
    if (!user) return setExtendedStatus(response, um::kNotFound);
    if (!recordEvent(*user, um::kLogoutSuccess, "")) return setErrorDbStatus(response);
    response->set_successfull(true);
}

void UsermanagementManager::GetAuthHistoryOfASpecificUser(const common::UniqueID& request,
                                                          common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAuthHistoryOfASpecificUser(request, response);
    // The database's own status stays in the reply, with any error text it holds; just the success
    // flag and the extended status are overwritten.
    if (!response->status().successfull()) setErrorDbStatus(response->mutable_status());
}

void UsermanagementManager::GetLastSuccessfulLoginTimeOfUser(const common::UniqueID& request,
                                                             common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetLastSuccessfulLoginTimeOfUser(request, response);
    if (!response->status().successfull()) setErrorDbStatus(response->mutable_status());
}

void UsermanagementManager::GetFailedAttempts(const common::UniqueID& request, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetFailedAttempts(request, response);
    if (!response->status().successfull()) setErrorDbStatus(response->mutable_status());
}

// Compares the password with the hashes of the versions named by the first depth password change
// events. Nothing means the history or one of the hashes could not be read, which callers must not
// take for "not recent". A depth of 0 gives false once the history was read.
std::optional<bool> UsermanagementManager::isRecentPassword(const std::string& itemUuid, const std::string& password,
                                                            int depth) {
    common::UniqueID id;
    id.set_uuid(itemUuid);
    common::GenericResponse reply;
    database->GetPasswordChangeEvents(id, &reply);
    um::AuthHistory history;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&history)) return std::nullopt;
    for (int i = 0; i < depth && i < history.events_size(); ++i) {
        um::UserCredentials stored;
        if (!database->GetPasswordHashAndSalt(history.events(i).user_version_uuid(), stored)) return std::nullopt;
        // Each version has its own salt, so the password is hashed anew for each event: a depth of
        // 5 costs up to five slow derivations, and a match ends the loop early.
        if (verifyPassword(password, stored.password_hash(), stored.password_salt())) return true;
    }
    return false;
}

// The checks and the slow hashing run before the lock is taken, so other log-ins need not wait for
// them. Under the lock the user is fetched again, and the new version is built from that fetch and
// not from the earlier lookup.
void UsermanagementManager::ChangePassword(const common::GenericRequest& request, RequestStatus* response) {
    um::UserCredentials credentials;
    if (!request.data().UnpackTo(&credentials) || credentials.username().empty() ||
        credentials.password_plantext().empty()) {
        return setExtendedStatus(response, um::kInvalidInput);
    }
    std::optional<PasswordCredentials> hashed;
    std::optional<ItemSummary> found;
    // These helpers report a refusal by throwing a StatusCode, and this method is not run inside
    // runGuarded, so the code is turned into the reply here.
    try {
        requireValidNewPassword(credentials.password_plantext());
        found = findUserByName(credentials.username());
    } catch (const um::StatusCode code) {
        return setExtendedStatus(response, code);
    }
    if (!found) return setExtendedStatus(response, um::kNotFound);
    if (!found->active) return setExtendedStatus(response, um::kUserIsNotActive);
    const auto code = actingUser.checkPasswordChange(request.user_uuid(), found->itemUuid,
                                                     constants::PERMISSION_USER_MANAGEMENT_NAME);
    if (code != um::kOk) return setExtendedStatus(response, code);
    const auto rules = localPasswordRules();
    // Without rules the depth is 0 and no earlier password is refused; a depth of 5 compares with
    // the first five change events, or with fewer if the history is shorter.
    const int depth = rules ? ruleNumber(rules->repetition()) : 0;
    const auto recent = isRecentPassword(found->itemUuid, credentials.password_plantext(), depth);
    // The missing result must be tested before it is dereferenced; an unreadable history refuses
    // the change.
    if (!recent) return setErrorDbStatus(response);
    if (*recent) return setExtendedStatus(response, um::kPasswordNotUnique);
    hashed = hashPassword(credentials.password_plantext());

    std::lock_guard<std::recursive_mutex> lock(mutex);
    common::GenericResponse reply;
    auto user = fetchUser(found->itemUuid, reply);
    if (!reply.status().successfull()) return setErrorDbStatus(response);
    if (!user) return setExtendedStatus(response, um::kError);
    asNextVersionBy(*user, request.user_uuid());
    // A reference into user, not a copy, so the name read after the update is the one the user
    // holds then.
    const auto& header = user->header();
    user->set_has_to_change_password(false);
    // updateUser answers in a larger message than this method returns, so it fills a scratch reply
    // whose status is passed on; runGuarded turns what it throws into that status.
    common::CreateUpateResponse scratch;
    runGuarded(scratch.mutable_status(), [&] { updateUser(*user, &scratch, hashed); });
    *response = scratch.status();
    if (!response->successfull()) return;
    um::StatusCode resolveCode = um::kOk;
    // Resolved only after the update, so the event names the version with the new password.
    // isRecentPassword looks hashes up by the version in the event; the old version's id would
    // make it compare with the wrong password.
    const auto resolved = resolveUser(header.name(), resolveCode);
    if (!resolved) return setExtendedStatus(response, um::kNotFound);
    if (!recordEvent(*resolved, um::kPasswordChange, "")) setErrorDbStatus(response);
}

// Leaves the password itself as it is and stores a new version that is bound to change it. The
// whole method holds the lock, as no hashing is done here.
void UsermanagementManager::ResetUserPassword(const common::GenericRequest& request, RequestStatus* response) {
    common::UniqueID id;
    if (!request.data().UnpackTo(&id) || id.uuid().empty()) return setExtendedStatus(response, um::kInvalidInput);
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto code = actingUser.check(request.user_uuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
    if (code != um::kOk) return setExtendedStatus(response, code);
    common::GenericResponse reply;
    auto user = fetchUser(id.uuid(), reply);
    if (!reply.status().successfull()) return setErrorDbStatus(response);
    if (!user) return setExtendedStatus(response, um::kError);
    asNextVersionBy(*user, request.user_uuid());
    user->clear_password_plantext();
    // Until ChangePassword clears this flag, checkApprover refuses the user as an approver.
    user->set_has_to_change_password(true);
    common::CreateUpateResponse scratch;
    // No new hash is passed, unlike in ChangePassword.
    runGuarded(scratch.mutable_status(), [&] { updateUser(*user, &scratch, std::nullopt); });
    *response = scratch.status();
}

// Rules or a history that cannot be read give kError here, not the kErrorDb of the neighbouring
// methods.
void UsermanagementManager::IsPasswordStillValid(const common::UniqueID& request, RequestStatus* response) {
    common::GenericResponse rulesReply;
    GetLocalPasswordRules(Empty(), &rulesReply);
    um::LocalPasswordRulesPolicy rules;
    if (!rulesReply.status().successfull() || !rulesReply.data().UnpackTo(&rules)) {
        return setExtendedStatus(response, um::kError);
    }
    common::GenericResponse historyReply;
    database->GetPasswordChangeEvents(request, &historyReply);
    um::AuthHistory history;
    if (!historyReply.status().successfull() || !historyReply.data().UnpackTo(&history)) {
        return setExtendedStatus(response, um::kError);
    }
    // Without a recorded password change there is no age to measure, and the reply is a plain
    // success.
    if (history.events_size() > 0) {
        const auto days = daysSince(history.events(0).ts(), clock());
        if (!days || isPasswordExpired(rules.password_validity(), *days)) {
            setExtendedStatus(response, um::kPasswordIsNotValid);
        }
    }
    response->set_successfull(true);
}

void UsermanagementManager::IsPasswordUniqueInPasswordChangeHistoryLogs(const um::UserCredentialsMatchRequest& request,
                                                                        RequestStatus* response) {
    // The reason for a missing item is not asked for, so an unknown name is answered with kErrorDb
    // as well.
    const auto item = database->GetUserIdByUsername(request.credentials().username());
    if (!item) return setErrorDbStatus(response);
    // The depth is capped while still unsigned: 4294967295 cast straight to int would be negative
    // and compare with nothing, whereas capped it becomes 1000.
    const auto recent = isRecentPassword(*item, request.credentials().password_plantext(),
                                         static_cast<int>(std::min<std::uint32_t>(request.change_history_depth(), 1000)));
    if (!recent) return setErrorDbStatus(response);
    if (*recent) return setExtendedStatus(response, um::kPasswordNotUnique);
    response->set_successfull(true);
}

}  // namespace korvane::usermanagement
