/*
 * Keeps the login session and the lists of users, roles and permissions for the views, and carries
 * changes to the user management service. Start-up reads the switch and the user list, and a probe
 * repeats that until the backend answers. A login, blocking or on a worker, yields one answer that
 * applyLogin turns into session state, list contents, failure counters and an audit entry. Edits
 * of users and roles start from the stored record and touch the lists after the backend has
 * accepted them. m_currentUserUuid names the acting user in these writes; currentEntry supplies
 * the role and its rights.
 */
#include "frontend/core/features/user_management/UserMangementController.h"

#include "backend/audittrail/AuditDetails.h"
#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "backend/clients/IUsermanagementServiceClient.h"
#include "datastructures/LoginRefusalReasons.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/constants/DefaultUser.h"
#include "frontend/core/features/user_management/LoginRequest.h"
#include "frontend/core/features/user_management/ReplyData.h"
#include "frontend/core/features/user_management/StatusInfo.h"
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/core/services/AnswerProbe.h"
#include "constants/TimeFormats.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>
#include <thread>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
namespace audit = proto::korvane::ds::audittrail;
namespace userrequest = korvane::frontend::user_management;
using korvane::logging::logInformation;
using korvane::logging::logTrace;

// Converted once, on the first call, and returned by reference to a static, so the reference stays
// valid for callers. This uuid is the acting user while nobody is logged in.
const QString& UserMangementController::defaultUserUuid() {
    static const QString uuid = QString::fromStdString(korvane::frontend::constants::DEFAULT_USER_UUID);
    return uuid;
}

using korvane::frontend::user_management::idOf;
using korvane::frontend::user_management::unpacked;

// The client parameters are moved into the base class and the members, so the body has to use the
// members; the parameters are empty by then. The policies object and the models are created first
// because the reads below fill them.
UserMangementController::UserMangementController(
    QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> userManagementClient,
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient, FirstRead firstRead)
    : BaseController(QStringLiteral("UserMangementController"), parent, std::move(auditTrailClient)),
      m_currentUserUuid(defaultUserUuid()),
      client(std::move(userManagementClient)),
      settings(std::move(settingsClient)) {
    policiesObject = new UserManagementPolicies(this, client);
    usersModel = std::make_shared<UserListModel>();
    rolesModel = std::make_shared<RoleListModel>();
    permissionModel = std::make_shared<PermissionListModel>();
    // With no client there is nothing to wait for, so access counts as known at once and no probe
    // is started.
    if (!client) {
        m_accessKnown = true;
    } else if (firstRead == FirstRead::Everything) {
        fetchBackendData(false);
    } else {
        // Reads just the switch and the users. Rules, roles and permissions follow through
        // readRulesAndRoles, either from the owner of the controller or from the probe once the
        // backend answers.
        readAccess();
    }
}

// Deleting the child here also removes it from its QObject parent, so it is not deleted twice.
// Left to the base destructor, it would outlive the controller's own members.
UserMangementController::~UserMangementController() { delete policiesObject; }

void UserMangementController::onLanguageChanged() { policiesObject->onLanguageChanged(); }

// True says that the call ran, not that the backend answered; that is found out by readAccess and
// shown through the access-known state.
bool UserMangementController::fetchBackendData(bool) {
    if (!client) return true;
    readRules();
    readAccess();
    reloadRoleList();
    reloadPermissionList();
    return true;
}

// The part of the first read that readAccess leaves out. The probe calls it after access became
// known, so rules and roles do not stay empty when the backend came up late.
void UserMangementController::readRulesAndRoles() {
    if (!client) return;
    readRules();
    reloadRoleList();
    reloadPermissionList();
}

// Needs a client; callers check for it. The rules go to the policies object, where later steps
// such as checksValidity and updatePassword look them up.
void UserMangementController::readRules() {
    common::GenericResponse reply;
    client->GetRegistrationRulesPolicy(&reply);
    policiesObject->applyRegistrationRules(unpacked<um::RegistrationRulesPolicy>(reply));
    // One reply serves both calls. Without clearing it, a second call that fills nothing would
    // leave the first policy's payload to be unpacked as the password rules.
    reply.Clear();
    client->GetLocalPasswordRules(&reply);
    policiesObject->applyLocalPasswordRules(unpacked<um::LocalPasswordRulesPolicy>(reply));
}

namespace {

// Whether the backend answered the switch: a reply without a status is the missing record, whose
// `enabled` is the default (off); a reply whose status says the database failed is no answer.
bool switchAnswered(korvane::clients::IApplicationSettingsServiceClient& settings,
                    korvane::clients::IApplicationSettingsServiceClient::UserManagementSettingsResponse& response) {
    // Three cases: a call that does not get through is no answer, a reply without a status is an
    // answer meaning off, and a reply with an unsuccessful status is no answer either.
    return settings.GetUserManagementSettings(&response) &&
           (!response.has_status() || response.status().successfull());
}

}  // namespace

// Returns true when the user list was read and, if there is a settings service, the switch too.
// While access has not been known yet, a failure starts the probe; this same method then runs
// again from the probe's callback.
bool UserMangementController::readAccess() {
    korvane::clients::IApplicationSettingsServiceClient::UserManagementSettingsResponse response;
    const bool switchRead = !settings || switchAnswered(*settings, response);
    const bool wasEnabled = m_enabled;
    // Written only after a real answer, so a backend that is down does not look like user
    // management being switched off.
    if (switchRead && settings) m_enabled = response.usermanagementsettings().enabled();
    common::GenericResponse reply;
    client->GetASpecificUser(idOf(defaultUserUuid().toStdString()), &reply);
    defaultUser = unpacked<um::User>(reply);
    currentEntry.reset();
    // The list stands first in the condition so that it is reloaded even if the switch could not
    // be read; the other way round, short-circuiting would skip it.
    const bool known = reloadUserList() && switchRead;
    if (!known) {
        // Once access has been known, a later failure is just reported to the caller: the known
        // state stays and no probe is started.
        if (m_accessKnown) return false;
        logInformation() << "UserMangementController: user management not known yet, the backend does not answer.";
        askAccessAgainLater();
        return false;
    }
    // Taken before the flag is set, so accessKnownChanged goes out a single time. Both values are
    // in place before either signal, so a listener that reads them in its handler sees the final
    // state.
    const bool firstKnown = !m_accessKnown;
    m_accessKnown = true;
    if (m_enabled != wasEnabled) emit enabledChanged();
    if (firstKnown) emit accessKnownChanged();
    return true;
}

// The probe is created on first need, with the controller as parent, and the same object is
// started again for later rounds.
void UserMangementController::askAccessAgainLater() {
    if (!accessProbe) {
        // The question captures copies of the shared pointers and not the controller, so it keeps
        // the clients alive by itself. The second callback does use the controller, as it changes
        // models and emits signals.
        accessProbe = new korvane::frontend::AnswerProbe(
            this, kAccessRetryMs,
            [settings = settings, client = client] {
                // Without a settings service readAccess depends on the user list alone, so the
                // probe has to test exactly that call; otherwise it would wait for an answer
                // nobody gives.
                if (!settings) {
                    common::UniqueIDListResponse ids;
                    return client->GetAllUsers(&ids) && ids.status().successfull();
                }
                korvane::clients::IApplicationSettingsServiceClient::UserManagementSettingsResponse response;
                return switchAnswered(*settings, response);
            },
            [this] {
                // The probe's answer does not prove that all of readAccess succeeds, because the
                // user list can still fail. In that case access is still unknown, and readAccess
                // itself has started the probe again.
                if (!readAccess()) return;
                logInformation() << "UserMangementController: the backend answers user management at last.";
                readRulesAndRoles();
            });
    }
    accessProbe->start();
}

// Dereferences the client, so callers must have checked it. The model takes whatever came back,
// also when the result is false; the return value tells a list that was read from one that was
// not.
bool UserMangementController::reloadUserList() {
    logTrace() << "reloadUserList() fun called !";
    bool listed = false;
    usersModel->setUsers(userrequest::readActiveUsers(*client, defaultUserUuid().toStdString(), listed), client);
    logTrace() << "reloadUserList() fun finished !";
    return listed;
}

// Setting the users anew replaces the rows, so the logged-in user's entry is looked up again by
// uuid. With nobody logged in the row is -1 and the entry stays empty.
void UserMangementController::refreshUserList() {
    if (!client) return;
    reloadUserList();
    // The logged-in user's entry is its row of the new list; one gone from it is kept.
    const int row = currentEntry ? usersModel->getIndexOfUser(m_currentUserUuid) : -1;
    if (row >= 0) currentEntry = usersModel->adapterAt(row);
}

// The check belongs here because reloadRoleList dereferences the client without looking.
void UserMangementController::refreshRoleList() {
    if (client) reloadRoleList();
}

void UserMangementController::reloadRoleList() {
    logTrace() << "reloadRoleList() fun called !";
    rolesModel->setRoles(userrequest::readActiveRoles(*client));
    logTrace() << "reloadRoleList() fun finished !";
}

// Brings the groups together with their permissions; applyPermissions later walks the adapters
// built from them to collect what is checked.
void UserMangementController::reloadPermissionList() {
    logTrace() << "reloadPermissionList() fun called !";
    common::GenericResponse reply;
    client->GetPermissionHierarchy(&reply);
    permissionModel->setPermissionGroups(unpacked<um::PermissionGroupList>(reply));
    logTrace() << "reloadPermissionList() fun finished !";
}

// Puts back the state from before a login: no name, the default user as the acting one, and no
// entry, so the role name and the list of rights come back empty.
void UserMangementController::clearCurrentUser() {
    m_currentUser.clear();
    emit currentUserChanged();
    m_currentUserUuid = defaultUserUuid();
    emit currentUserUuidChanged();
    currentEntry.reset();
}

// Does nothing if the value is already set or there is no settings service. A refused update
// leaves the switch untouched and emits nothing.
void UserMangementController::setEnabled(bool enabled) {
    if (enabled == m_enabled || !settings) return;
    korvane::clients::IApplicationSettingsServiceClient::UserManagementSettingsResponse response;
    settings->GetUserManagementSettings(&response);
    // The stored record is changed and sent back whole, so the other fields in it survive the
    // update.
    auto* userSettings = response.mutable_usermanagementsettings();
    userSettings->set_enabled(enabled);
    userSettings->mutable_header()->set_createdbyuseruuid(m_currentUserUuid.toStdString());
    proto::korvane::ds::status::RequestStatus status;
    settings->UpdateUserManagementSettings(*userSettings, &status);
    if (!status.successfull()) return;
    // The new state is read back from the backend instead of being taken from the argument, so the
    // switch shows what is really stored.
    response.Clear();
    settings->GetUserManagementSettings(&response);
    m_enabled = response.usermanagementsettings().enabled();
    // Switching off ends the session, and does so before the signal, so that a listener on
    // enabledChanged already finds nobody logged in.
    if (!m_enabled) clearCurrentUser();
    emit enabledChanged();
}

// Does nothing while the audit trail is inactive, so callers need no check of their own. The
// description message is the item the entry is about, and the acting user is looked up here.
void UserMangementController::logUserManagement(audit::EventType event,
                                                const std::map<std::string, std::string>& details,
                                                const google::protobuf::Message& description) {
    common::ItemVersionUuidPair user;
    if (!currentUserUuidPair(user)) return;
    logAuditTrail(user, description, event, ITEM, details);
}

// Takes two lookups, from the name to the ids and from the ids to the record, because the entry
// wants the uuid and the full name while the caller has just the user name.
void UserMangementController::logPasswordChange(const std::string& userName) {
    um::UserCredentials name;
    name.set_username(userName);
    common::GenericResponse reply;
    client->GetIdsOfSpecificUserByUserName(name, &reply);
    const auto changed = unpacked<common::ItemVersionUuidPair>(reply);
    reply.Clear();
    client->GetASpecificUser(idOf(changed.itemuuid()), &reply);
    logUserManagement(audit::kUserUpdate,
                      {{STATUS, "password changed"},
                       {FULL_USER_NAME, unpacked<um::User>(reply).fullname()},
                       {USER_ID, userName},
                       {USER_UUID, changed.itemuuid()},
                       {COMMENT, "-"}},
                      changed);
}

// Blocks until the backend has answered. It shares askLogin and applyLogin with startLogin, so
// both ways leave the same state and return the same map.
QVariantMap UserMangementController::loginUser(const QString& username, const QString& password) {
    logTrace() << "loginUser fun called.";
    const QVariantMap result =
        applyLogin(username, userrequest::askLogin(client, username.toStdString(), password.toStdString(), checksValidity()));
    logTrace() << "loginUser fun finished.";
    return result;
}

// False means that a login is already running and this one was dropped. True just means started:
// the outcome arrives with loginAnswered.
bool UserMangementController::startLogin(const QString& username, const QString& password) {
    if (m_loginBusy) return false;
    logTrace() << "startLogin fun called.";
    setLoginBusy(true);
    auto* watcher = new QFutureWatcher<userrequest::LoginAnswer>(this);
    // Runs on the controller's thread, as the watcher lives there, so it may change the models.
    // Busy is cleared before loginAnswered, so a handler of that signal can start the next login
    // at once.
    connect(watcher, &QFutureWatcher<userrequest::LoginAnswer>::finished, this, [this, watcher, username] {
        const QVariantMap result = applyLogin(username, watcher->result());
        watcher->deleteLater();
        setLoginBusy(false);
        emit loginAnswered(result);
    });
    // The worker gets copies of all it needs, and checksValidity is evaluated here, before the
    // task starts. So the task does not touch the controller or the policies object while they
    // change on this thread.
    watcher->setFuture(QtConcurrent::run(
        [client = client, name = username.toStdString(), secret = password.toStdString(), validity = checksValidity()] {
            return userrequest::askLogin(client, name, secret, validity);
        }));
    return true;
}

void UserMangementController::setLoginBusy(bool busy) {
    if (m_loginBusy == busy) return;
    m_loginBusy = busy;
    emit loginBusyChanged();
}

// The rule is stored as text, and the off text means that passwords do not expire; any other value
// makes the login check the age of the password.
bool UserMangementController::checksValidity() const {
    return policiesObject->localPasswordRules().password_validity() != korvane::frontend::core::OFF_POLICY().toStdString();
}

// Turns one login answer into state. On success the session, both lists and the user's entry are
// replaced; on refusal the session stays as it was and applyRefusal records the failure. The
// status map is filled in both cases.
QVariantMap UserMangementController::applyLogin(const QString& username, const userrequest::LoginAnswer& answer) {
    QVariantMap result;
    const auto& status = answer.status;
    if (status.successfull()) {
        // Either reason is enough: a password that was handed out and must be changed, or one
        // whose validity has run out.
        result.insert("isNewUser", answer.user.has_to_change_password() || answer.passwordExpired);
        m_currentUser = username;
        emit currentUserChanged();
        m_currentUserUuid = QString::fromStdString(answer.pair.itemuuid());
        emit currentUserUuidChanged();
        // Both lists were already read by the worker, so they are set from the answer without
        // asking the backend for them again.
        rolesModel->setRoles(answer.activeRoles);
        usersModel->setUsers(answer.activeUsers, client);
        int row = usersModel->getIndexOfUser(m_currentUserUuid);
        // A user the list does not hold yet (created since the last fetch) joins it, so the
        // entry never stays that of the previous user.
        if (row < 0) {
            usersModel->appendUser(answer.user, client);
            row = usersModel->getIndexOfUser(m_currentUserUuid);
        }
        currentEntry = usersModel->adapterAt(row);
        usersModel->setUserLastLoginById(m_currentUserUuid, QString::fromStdString(answer.lastLogin));
        // Sent a second time on purpose: the role name and the rights come from currentEntry,
        // which at the first signal was not yet that of the new user.
        emit currentUserChanged();
        if (auditTrailActive) sendAt(answer.answeredAt, answer.pair, audit::kUserLogin, {{STATUS, "successful"}});
    } else {
        applyRefusal(username, answer);
    }
    ReceiveStatusInfoResponsee(result, status);
    // A refusal in the pause after failed log-ins says how long the pause has left.
    um::ExtendedStatus extended;
    // UnpackTo returns false for a status of another type, and then no key is added. With 30
    // seconds left the map holds pauseSeconds 30; with 0 the key is absent.
    if (status.has_extended_status() && status.extended_status().UnpackTo(&extended) && extended.pause_seconds_left() > 0)
        result.insert("pauseSeconds", static_cast<qint64>(extended.pause_seconds_left()));
    return result;
}

// Builds an ordinary entry and overwrites its time, so an entry sent later still carries the
// moment the event happened. Without a trail client nothing is sent.
void UserMangementController::sendAt(const std::string& time, const common::ItemVersionUuidPair& user,
                                     audit::EventType event, const std::map<std::string, std::string>& details) {
    if (!auditTrailClient()) return;
    audit::AuditTrail entry = auditEntry(user, audit::AuditTrailStatusMessage(), event, ITEM, details);
    entry.set_ts_at(time);
    auditTrailClient()->SendAuditTrail(entry);
}

// The typed user's state as the worker read it: what checkUserFailedAttempts and blockUser would
// ask again, and the refusal's entry.
void UserMangementController::applyRefusal(const QString& username, const userrequest::LoginAnswer& answer) {
    // The order matters: a user who is blocked as well as locked counts as blocked. A locked user
    // gets the counter reset, since further attempts do not decide about that login. A name that
    // belongs to nobody has an empty uuid and leaves the counter alone.
    if (answer.typedUserRead && answer.typedUser.is_blocked()) {
        policiesObject->setUserBlocked();
        usersModel->markUserBlocked(username);
    } else if (answer.typedUserRead && answer.typedUser.is_locked()) {
        policiesObject->resetFailedAttemtsCounter();
    } else if (!answer.typedPair.itemuuid().empty()) {
        policiesObject->setFailedAttempts(answer.failedAttempts.failed_attempts(),
                                          QString::fromStdString(answer.failedAttempts.last_attempt_ts()));
    }
    if (!auditTrailActive) return;
    // The typed name goes into the entry only if a user has it; other text is replaced by the
    // fixed placeholder and stays out of the trail.
    const bool held = !answer.typedPair.itemuuid().empty();
    std::map<std::string, std::string> details{
        {STATUS, "failed"}, {USER_ID, held ? username.toStdString() : korvane::audittrail::UNKNOWN_USER_NAME}};
    um::ExtendedStatus extended;
    if (answer.status.has_extended_status() && answer.status.extended_status().UnpackTo(&extended))
        if (const std::string reason = korvane::datastructures::loginRefusalReason(extended); !reason.empty())
            details.emplace(REASON, reason);
    sendAt(answer.answeredAt, answer.typedPair, audit::kUserLogin, details);
}

// Ends the session without waiting for the backend. The trail entry and the name for the backend
// must both be taken before clearCurrentUser, which wipes what they are read from.
QVariantMap UserMangementController::logoutUser(bool automatic) {
    logTrace() << "logoutUser fun called.";
    if (m_currentUser.isEmpty()) return StatusInfo::failed(um::kInvalidUser);  // nobody to log out
    // The screen's session ends at once; the backend's log-out and the trail's entry follow once
    // the backend answers, the entry with the time of the log-out.
    common::ItemVersionUuidPair user;
    // Uses the pair from memory. The variant currentUserUuidPair asks the backend, which would
    // hold up the screen when it does not answer.
    if (loggedInUserUuidPair(user))
        sendAt(korvane::utils::getCurrentTimeString(korvane::constants::TIMESTAMP_FORMAT), user, audit::kUserLogout,
               {{STATUS, automatic ? "auto" : "manual"}});
    if (client) logOutAtBackend(m_currentUser.toStdString());
    // Nobody is logged in any more: the rights and the acting user go with the session.
    clearCurrentUser();
    // The status is made up here because the map reports the end of the session on screen; what
    // the backend says about its own log-out is just logged by the task.
    proto::korvane::ds::status::RequestStatus ended;
    ended.set_successfull(true);
    QVariantMap result;
    ReceiveStatusInfoResponsee(result, ended);
    logTrace() << "logoutUser fun finished.";
    return result;
}

void UserMangementController::logOutAtBackend(const std::string& username) {
    // The task captures the client and the name by value and not the controller, so it can go on
    // retrying after the controller is gone.
    QThreadPool::globalInstance()->start([client = client, username] {
        um::UserCredentials credentials;
        credentials.set_username(username);
        proto::korvane::ds::status::RequestStatus status;
        // Sent again while it does not reach the backend; an answer, whatever it says, ends it.
        while (!client->AuthenticateUserAndLogoutAuthLogs(credentials, &status)) {
            // The same status object is used for the next try, so traces of a failed one must not
            // remain in it.
            status.Clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(kAccessRetryMs));
        }
        if (!status.successfull())
            korvane::logging::logWarning() << "UserMangementController: the backend refused the log-out of " << username;
    });
}

// Sends no block of its own. It resolves the name to a uuid, reads the stored user and marks the
// row if that record is blocked; the returned status is that of the read.
QVariantMap UserMangementController::blockUser(const QString& username) {
    logTrace() << "blockUser fun called.";
    QVariantMap result;
    if (!client) {
        // An empty status has its success flag unset, so the caller gets a failure and not an
        // empty map.
        ReceiveStatusInfoResponsee(result, {});
        return result;
    }
    um::UserCredentials credentials;
    credentials.set_username(username.toStdString());
    common::GenericResponse reply;
    client->GetIdsOfSpecificUserByUserName(credentials, &reply);
    const auto pair = unpacked<common::ItemVersionUuidPair>(reply);
    reply.Clear();
    // The backend blocks a user itself at its last failed login; the row follows what it holds.
    client->GetASpecificUser(idOf(pair.itemuuid()), &reply);
    const auto user = unpacked<um::User>(reply);
    if (reply.status().successfull() && user.is_blocked()) usersModel->markUserBlocked(username);
    ReceiveStatusInfoResponsee(result, reply.status());
    return result;
}

// Works in three steps, each ending the method on failure: the old password must authenticate, the
// new one must not repeat a recent one if that rule is on, and then the change is sent.
QVariantMap UserMangementController::updatePassword(const QString& userName, const QString& oldPassword,
                                                    const QString& newPassword) {
    logTrace() << "updatePassword fun start.";
    QVariantMap result;
    um::UserCredentials credentials;
    credentials.set_username(userName.toStdString());
    credentials.set_password_plantext(oldPassword.toStdString());
    proto::korvane::ds::status::RequestStatus status;
    if (client) client->AuthenticateUser(credentials, &status);
    // Without a client the status stays unsuccessful and the method leaves here, which is why the
    // calls further down use the client unchecked.
    if (!status.successfull()) {
        ReceiveStatusInfoResponsee(result, status);
        return result;
    }
    // The same message goes on with the new password in place of the old; the history check and
    // the change both rely on this.
    credentials.set_password_plantext(newPassword.toStdString());
    const std::string repetition = policiesObject->localPasswordRules().repetition();
    if (repetition != korvane::frontend::core::OFF_POLICY().toStdString()) {
        // strtol sets errno on overflow but does not clear it, hence the reset. "5" gives a depth
        // of 5. "abc" leaves end at the start and counts as not converted, and so does a number
        // beyond the int range. "0" converts but asks for no check.
        errno = 0;
        char* end = nullptr;
        const long depth = std::strtol(repetition.c_str(), &end, 10);
        const bool converted = end != repetition.c_str() && errno == 0 && depth >= INT_MIN && depth <= INT_MAX;
        if (converted && depth > 0) {
            um::UserCredentialsMatchRequest request;
            request.set_change_history_depth(static_cast<uint32_t>(depth));
            *request.mutable_credentials() = credentials;
            proto::korvane::ds::status::RequestStatus unique;
            client->IsPasswordUniqueInPasswordChangeHistoryLogs(request, &unique);
            // A repeated password ends the method with the status of the history check, before the
            // change is sent.
            if (!unique.successfull()) {
                ReceiveStatusInfoResponsee(result, unique);
                return result;
            }
        }
    }
    common::GenericRequest request;
    // The acting user is named here, while the credentials say whose password changes.
    request.set_user_uuid(m_currentUserUuid.toStdString());
    request.mutable_data()->PackFrom(credentials);
    proto::korvane::ds::status::RequestStatus changed;
    client->ChangePassword(request, &changed);
    if (changed.successfull()) logPasswordChange(credentials.username());
    ReceiveStatusInfoResponsee(result, changed);
    logTrace() << "updatePassword fun finished.";
    return result;
}

QVariantMap UserMangementController::passwordHint(const QString& password) {
    const QVariantMap check = policiesObject->checkPassword(password);
    // The "error" key decides. A map without it is reduced to a plain success, so other entries of
    // the check do not reach the view.
    if (check.contains("error")) return check;
    return {{"status", true}};
}

bool UserMangementController::isPasswordPoliciesContainsLowerCaseLetter() const {
    return policiesObject->containsLowerCaseLetter();
}
bool UserMangementController::isPasswordPoliciesContainsCapitalLetter() const {
    return policiesObject->containsCapitalLetter();
}
bool UserMangementController::isPasswordPoliciesContainsNumbers() const { return policiesObject->containsNumbers(); }
bool UserMangementController::isPasswordPoliciesContainsSpecialChar() const {
    return policiesObject->containsSpecialChar();
}
int UserMangementController::passwordPoliciesMinLength() const { return policiesObject->minLength(); }
int UserMangementController::passwordPoliciesMaxlength() const { return UserManagementPolicies::kMaxPasswordLength; }

// Asks the backend for what applyRefusal takes from a login answer, in the same order of blocked,
// locked, then counted. The result is left in the policies object, where
// checkNumberOfFailedAttempts picks it up.
void UserMangementController::checkUserFailedAttempts(const QString& username) {
    if (!client) return;
    um::UserCredentials credentials;
    credentials.set_username(username.toStdString());
    common::GenericResponse reply;
    client->GetIdsOfSpecificUserByUserName(credentials, &reply);
    const std::string uuid = unpacked<common::ItemVersionUuidPair>(reply).itemuuid();
    reply.Clear();
    client->GetASpecificUser(idOf(uuid), &reply);
    const auto user = unpacked<um::User>(reply);
    // The status is checked too, because a failed read unpacks to no real user and its flags say
    // nothing.
    if (reply.status().successfull() && user.is_blocked()) {
        policiesObject->setUserBlocked();
        return;
    }
    if (reply.status().successfull() && user.is_locked()) {
        // A locked user is not judged by attempts, so a count left from an earlier user must not
        // stay behind.
        policiesObject->resetFailedAttemtsCounter();
        return;
    }
    reply.Clear();
    client->GetFailedAttempts(idOf(uuid), &reply);
    const auto attempts = unpacked<um::LoginFailedAttempts>(reply);
    policiesObject->setFailedAttempts(attempts.failed_attempts(), QString::fromStdString(attempts.last_attempt_ts()));
}

// A change of rules concerns no single user or role, so the trail entry gets an empty pair as its
// item; the selections go on to the policies object unchanged.
QVariantMap UserMangementController::updateRegistrationRules(const QString& user_uuid, bool autoLogin,
                                                             const QString& autoLogout, const QString& failedAttempts,
                                                             const QString& afterMax) {
    logUserManagement(audit::kRegistrationRulesUpdated, {{COMMENT, "-"}}, common::ItemVersionUuidPair());
    return policiesObject->updateRegistrationRules(user_uuid, autoLogin, autoLogout, failedAttempts, afterMax);
}

QVariantMap UserMangementController::updatePasswordRules(const QString& user_uuid, const QVariantList& properties,
                                                         int minLengthSelectedIndex, int maxLengthSelectedIndex,
                                                         const QString& validity, const QString& repetition) {
    logUserManagement(audit::kLocalPasswordRulesUpdated, {{COMMENT, "-"}}, common::ItemVersionUuidPair());
    return policiesObject->updatePasswordRules(user_uuid, properties, minLengthSelectedIndex, maxLengthSelectedIndex,
                                               validity, repetition);
}

// The entry knows its role by name, so the rights are looked up by that name in the present role
// list. No login, or a role that is not in the list, gives an empty list.
QVariantList UserMangementController::getCurrentUserPermissionsList() const {
    if (!currentEntry) return {};
    const int row = rolesModel->getIndexOfRoleByName(currentEntry->role());
    const auto role = rolesModel->adapterAt(row);
    return role ? role->permissionMaps() : QVariantList();
}

QString UserMangementController::getCurrentUserRoleName() const { return currentEntry ? currentEntry->role() : QString(); }

// The result says whether the trail is active, not whether the pair was found. With a login the
// pair is asked from the backend by user name, so it carries the version stored now; a reply
// without data leaves the pair as it came in.
bool UserMangementController::currentUserUuidPair(common::ItemVersionUuidPair& pair) const {
    if (auditTrailActive && currentEntry && client) {
        um::UserCredentials credentials;
        credentials.set_username(currentEntry->user().header().name());
        common::GenericResponse reply;
        client->GetIdsOfSpecificUserByUserName(credentials, &reply);
        if (reply.has_data()) reply.data().UnpackTo(&pair);
    } else {
        // Actions without a logged-in user are entered under the default user.
        pair.set_itemuuid(defaultUser.header().itemuuid());
        pair.set_versionuuid(defaultUser.header().itemversionuuid());
    }
    return auditTrailActive;
}

// Answers from the records in memory and makes no call, which logoutUser depends on. As with
// currentUserUuidPair, the result only tells whether the trail is active.
bool UserMangementController::loggedInUserUuidPair(common::ItemVersionUuidPair& pair) const {
    const um::User& user = auditTrailActive && currentEntry ? currentEntry->user() : defaultUser;
    pair.set_itemuuid(user.header().itemuuid());
    pair.set_versionuuid(user.header().itemversionuuid());
    return auditTrailActive;
}

// The methods here that report a backend status pass it through this one place, so the views find
// the same keys after each of them.
void UserMangementController::ReceiveStatusInfoResponsee(QVariantMap& result,
                                                         const proto::korvane::ds::status::RequestStatus& status) const {
    logTrace() << "ReceiveStatusInfoResponsee fun called";
    StatusInfo::insert(result, status);
    logTrace() << "ReceiveStatusInfoResponsee fun finished.";
}

// True needs all three: a call that got through, a successful status and a payload that unpacks as
// a user. On false the record must not be used; a true result also proves that there is a client.
bool UserMangementController::readUser(const std::string& uuid, um::User& user) const {
    if (!client) return false;
    common::GenericResponse reply;
    if (!client->GetASpecificUser(idOf(uuid), &reply) || !reply.status().successfull()) return false;
    return reply.has_data() && reply.data().UnpackTo(&user);
}

bool UserMangementController::readRole(const std::string& uuid, um::Role& role) const {
    if (!client) return false;
    common::GenericResponse reply;
    if (!client->GetASpecificRole(idOf(uuid), &reply) || !reply.status().successfull()) return false;
    return reply.has_data() && reply.data().UnpackTo(&role);
}

// Belongs before each update, since the stored header still names the previous editor. With nobody
// logged in it writes the default user.
void UserMangementController::stampEditor(common::VersionHeader& header) const {
    header.set_editedbyuseruuid(m_currentUserUuid.toStdString());
}

// Changes the flag in the freshly read record and sends it back whole, so the other fields stay as
// stored. Locking leaves is_blocked alone; unlocking clears both flags.
QVariantMap UserMangementController::setLocked(const QString& id, bool locked) {
    um::User user;
    // A record that cannot be read is not written back half-empty.
    if (!readUser(id.toStdString(), user)) return StatusInfo::failed(um::kErrorDb);
    user.set_is_locked(locked);
    // An unlock also ends a block after failed log-ins, as the list's row shows it.
    if (!locked) user.set_is_blocked(false);
    stampEditor(*user.mutable_header());
    common::CreateUpateResponse reply;
    client->UpdateUser(user, &reply);
    if (reply.status().successfull()) {
        // Locking and unlocking share one event type; the status detail, "locked" or "active",
        // tells them apart.
        logUserManagement(audit::kUserLocked,
                          {{STATUS, locked ? "locked" : "active"},
                           {FULL_USER_NAME, user.fullname()},
                           {USER_ID, user.header().name()},
                           {USER_UUID, user.header().itemuuid()},
                           {COMMENT, "-"}},
                          reply.itemversionuuidpair());
    }
    QVariantMap result;
    ReceiveStatusInfoResponsee(result, reply.status());
    return result;
}

QVariantMap UserMangementController::lockUser(const QString& id) {
    logTrace() << "lockUser fun called.";
    return setLocked(id, true);
}

QVariantMap UserMangementController::unlockUser(const QString& id) {
    logTrace() << "unlockUser fun called.";
    return setLocked(id, false);
}

// Without a client it reports failure through an empty status. After a successful creation the
// user is read back, because its uuid is given by the backend and the new row needs it.
QVariantMap UserMangementController::addNewUser(const QString& userName, const QString& completeName,
                                                const QString& roleName, const QString& tempPassword,
                                                const QString& email) {
    logTrace() << "addNewUser fun called.";
    QVariantMap result;
    if (!client) {
        ReceiveStatusInfoResponsee(result, {});
        return result;
    }
    um::User user;
    auto* header = user.mutable_header();
    header->set_name(userName.toStdString());
    stampEditor(*header);
    header->set_createdbyuseruuid(m_currentUserUuid.toStdString());
    user.set_email(email.toStdString());
    user.set_fullname(completeName.toStdString());
    user.set_password_plantext(tempPassword.toStdString());
    user.set_is_predefined(false);
    // The very first user keeps the password it is given.
    user.set_has_to_change_password(usersModel->numberOfUsers() > 0);
    // A role name that is not in the list gives no adapter, and the user is then sent without a
    // role.
    if (const auto role = rolesModel->adapterAt(rolesModel->getIndexOfRoleByName(roleName)))
        user.mutable_role_uuid()->set_itemuuid(role->uuid().toStdString());
    common::CreateUpateResponse reply;
    client->CreateUser(user, &reply);
    if (reply.status().successfull()) {
        um::User created;
        // Appends what the backend stored and not the message sent; if that read fails, no row is
        // added.
        if (readUser(reply.itemversionuuidpair().itemuuid(), created)) usersModel->appendUser(created, client);
        logUserManagement(audit::kUserCreated,
                          {{FULL_USER_NAME, created.fullname()},
                           {USER_ID, created.header().name()},
                           {USER_UUID, created.header().itemuuid()}},
                          reply.itemversionuuidpair());
    }
    ReceiveStatusInfoResponsee(result, reply.status());
    logTrace() << "addNewUser fun finished.";
    return result;
}

// Starts from the stored record, so fields that are not among the parameters, such as the lock
// flags, are sent back as they were.
QVariantMap UserMangementController::updateUser(const QString& userId, const QString& userName,
                                                const QString& completeName, const QString& roleName,
                                                const QString& tempPassword, const QString& email,
                                                bool adminActivation) {
    logTrace() << "updateUser fun called.";
    um::User user;
    if (!readUser(userId.toStdString(), user)) return StatusInfo::failed(um::kErrorDb);
    auto* header = user.mutable_header();
    header->set_itemuuid(userId.toStdString());
    header->set_name(userName.toStdString());
    user.set_email(email.toStdString());
    user.set_fullname(completeName.toStdString());
    stampEditor(*header);
    // An empty password means keep the present one, and the duty to change it is left alone as
    // well. With a new password and adminActivation false, the user has to change it at the next
    // login.
    if (!tempPassword.isEmpty()) {
        user.set_password_plantext(tempPassword.toStdString());
        user.set_has_to_change_password(!adminActivation);
    }
    // An unknown role name keeps the role the user already has. The version is set along with the
    // uuid so that the two belong to the same role.
    if (const auto role = rolesModel->adapterAt(rolesModel->getIndexOfRoleByName(roleName))) {
        user.mutable_role_uuid()->set_itemuuid(role->uuid().toStdString());
        user.mutable_role_uuid()->set_versionuuid(role->uuidVersion().toStdString());
    }
    common::CreateUpateResponse reply;
    client->UpdateUser(user, &reply);
    if (reply.status().successfull()) {
        usersModel->refreshUser(user, client);
        logUserManagement(audit::kUserUpdate,
                          {{STATUS, "active"},
                           {FULL_USER_NAME, completeName.toStdString()},
                           {USER_ID, user.header().name()},
                           {USER_UUID, user.header().itemuuid()},
                           {COMMENT, "-"}},
                          reply.itemversionuuidpair());
    }
    QVariantMap result;
    ReceiveStatusInfoResponsee(result, reply.status());
    logTrace() << "updateUser fun finished.";
    return result;
}

// Creates the role without permissions; these are given afterwards through applyPermissions. As
// with users, the row is built from the record read back, which holds the uuid.
QVariantMap UserMangementController::addNewRole(const QString& roleName) {
    logTrace() << "addNewRole fun called.";
    QVariantMap result;
    if (!client) {
        ReceiveStatusInfoResponsee(result, {});
        return result;
    }
    um::Role role;
    auto* header = role.mutable_header();
    stampEditor(*header);
    header->set_createdbyuseruuid(m_currentUserUuid.toStdString());
    header->set_name(roleName.toStdString());
    common::CreateUpateResponse reply;
    client->CreateRole(role, &reply);
    if (reply.status().successfull()) {
        um::Role created;
        if (readRole(reply.itemversionuuidpair().itemuuid(), created)) rolesModel->appendRole(created);
        logUserManagement(audit::kRoleCreated,
                          {{ROLE_NAME, created.header().name()}, {ROLE_UUID, created.header().itemuuid()}},
                          reply.itemversionuuidpair());
    }
    ReceiveStatusInfoResponsee(result, reply.status());
    logTrace() << "addNewRole fun finished.";
    return result;
}

// First makes sure that no active user holds the role, then deactivates it, and moves its locked
// holders to another role at the end. The holders are searched in the list in memory, by role
// name.
QVariantMap UserMangementController::removeRole(const QString& roleUuid, const QString& nameRole) {
    logTrace() << "UserMangementController::removeRole " << roleUuid.toStdString();
    um::Role role;
    if (!readRole(roleUuid.toStdString(), role)) return StatusInfo::failed(um::kErrorDb);
    stampEditor(*role.mutable_header());
    const std::string name = nameRole.toStdString();
    std::vector<std::shared_ptr<UserAdapter>> holders;
    for (int row = 0; row < usersModel->numberOfUsers(); ++row) {
        const auto adapter = usersModel->adapterAt(row);
        if (adapter->roleOfUser().header().name() != name) continue;
        // The first holder who is not locked ends the method before anything was sent: with two
        // locked holders and one active, nobody is moved and the role stays.
        if (!adapter->isLocked()) return StatusInfo::failed(um::kRoleIsUsedByUser);
        // The shared pointers keep these adapters alive through the updates below, which refresh
        // rows of the same model.
        holders.push_back(adapter);
    }
    proto::korvane::ds::status::RequestStatus status;
    const bool sent = client->DeactivateRole(role, &status);
    QVariantMap result;
    ReceiveStatusInfoResponsee(result, status);
    if (sent && status.successfull()) {
        rolesModel->eraseRole(roleUuid);
        // Done after the deactivation has succeeded, so a refused removal leaves the holders in
        // their role.
        for (const auto& holder : holders) {
            const um::User& user = holder->user();
            const QVariantMap moved =
                updateUser(QString::fromStdString(user.header().itemuuid()), QString::fromStdString(user.header().name()),
                           QString::fromStdString(user.fullname()), QStringLiteral("Guest"), QString(),
                           QString::fromStdString(user.email()), false);
            // A failed move is logged and the loop goes on with the next holder, since the role is
            // already deactivated and the returned map reports that.
            if (!moved.value("status").toBool())
                korvane::logging::logWarning() << "Failed to update user role after removeRole request.";
        }
        logUserManagement(audit::kRoleDeleted,
                          {{ROLE_NAME, role.header().name()}, {ROLE_UUID, role.header().itemuuid()}, {COMMENT, "-"}},
                          common::ItemVersionUuidPair());
    }
    logTrace() << "removeRole fun finished.";
    return result;
}

// Replaces the role's permissions with those checked now. The stored ones are cleared first, so a
// permission that is no longer checked is gone after the update; with nothing checked the role
// ends up with none.
QVariantMap UserMangementController::applyPermissions(const QString& roleUuid) {
    logTrace() << "applyPermissions fun called.";
    um::Role role;
    if (!readRole(roleUuid.toStdString(), role)) return StatusInfo::failed(um::kErrorDb);
    role.clear_permissions();
    stampEditor(*role.mutable_header());
    // The backend stores permissions, never a group; a complete group shows checked again on reading.
    for (const auto& adapter : permissionModel->permissionAdapters()) {
        // For a group of three with two checked, two permissions are added and the group itself is
        // left out.
        if (!adapter->checkState() || adapter->groupParent()) continue;
        auto* permission = role.add_permissions();
        permission->set_uuid(adapter->uuid().toStdString());
        permission->set_name(adapter->name().toStdString());
    }
    common::CreateUpateResponse reply;
    client->UpdateRole(role, &reply);
    if (reply.status().successfull()) {
        // The row takes the record as it was sent, after the backend has accepted it; a refused
        // update leaves the role list as it was.
        rolesModel->refreshRole(role);
        logUserManagement(audit::kRoleUpdated,
                          {{ROLE_NAME, role.header().name()},
                           {NEW_ROLE_VERSION, role.header().version()},
                           {ROLE_UUID, role.header().itemuuid()},
                           {COMMENT, "-"}},
                          reply.itemversionuuidpair());
    }
    QVariantMap result;
    ReceiveStatusInfoResponsee(result, reply.status());
    logTrace() << "applyPermissions fun finished.";
    return result;
}
