/*
 * Takes a second user's name and password, has the backend judge them on a worker thread, and
 * reports the outcome through one of two signals. Configuring sets up the approval; submitting
 * builds the request on the GUI thread, runs the backend calls on the pool and returns to the GUI
 * thread with a verdict, where the excluded users are compared once more. A generation counter
 * ties each answer to the approval it was asked for, so configuring or resetting during a call
 * makes its answer void. The worker gets copies and a shared client and touches no member of the
 * controller.
 */
#include "frontend/core/services/ApproveCriticalOperationController.h"

#include "backend/clients/IUsermanagementServiceClient.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <string>

namespace korvane {
namespace frontend {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

// Texts are translated in the context named after the class alone, as the catalogue has them.
namespace {

// Trimmed, one leading "{" and one trailing "}" removed, letter case folded: one UUID in any of
// its written forms.
QString normalisedUuid(const QString& uuid) {
    // Trimming comes first because the braces are looked for at the very ends: " {AB-1} " becomes
    // "{AB-1}", then "AB-1", then "ab-1". Without it the leading space would hide the brace.
    QString text = uuid.trimmed();
    if (text.startsWith('{')) text.remove(0, 1);
    if (text.endsWith('}')) text.chop(1);
    return text.toLower();
}

// The operations their callers configure, by the caller's translation context, key and
// disambiguation, with the English name the trail stores for them.
struct Operation {
    const char* context;
    const char* key;
    const char* disambiguation;
    // Stored as written here and not passed through translation.
    const char* stored;
};
// A row matches only while its context, key and disambiguation give the same translation as the
// caller's own text. An operation without a row is stored in the language it was shown in.
const Operation kOperations[] = {
    {"SystemBackupImportExportView", "T_System_Database_Import", "btnbar#System database import",
     "System database import"},
    {"DeviceReset", "T_Factory_Reset", "btnbar#Factory reset", "Factory reset"},
};

// The operation's name as the trail stores it: in English whatever the interface's language.
std::string storedOperation(const QString& shown) {
    // The shown name is already translated, so each row is translated the same way and compared.
    // This works while the language is the one the name was made in; after a switch in between,
    // the comparison fails and the shown text is used.
    for (const Operation& operation : kOperations)
        if (shown == QCoreApplication::translate(operation.context, operation.key, operation.disambiguation))
            return operation.stored;
    return shown.toStdString();
}

// Used both for the backend's refusal of an excluded user and for the local one, so the user reads
// the same reason whichever side refuses.
QString excludedText() {
    return QCoreApplication::translate("ApproveCriticalOperationController", "T_You_cannot_approve_this_operation_",
                                       "You cannot approve this operation.") +
           " " +
           QCoreApplication::translate("ApproveCriticalOperationController", "T_Approval_needs_another_user",
                                       "Whoever started or already approved it cannot approve it again.");
}

}  // namespace

// A null client is accepted here; submitApproval then answers that the service is not available.
ApproveCriticalOperationController::ApproveCriticalOperationController(
    QObject* parent, std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client)
    : BaseController(QStringLiteral("ApproveCriticalOperationController"), parent, nullptr),
      client(std::move(client)) {
    qDebug() << "ApproveCriticalOperationController created";
}

// A changed name also removes the error of the last attempt. An unchanged text returns first, so a
// binding that writes the same value back neither emits again nor wipes the message.
void ApproveCriticalOperationController::setUsername(const QString& text) {
    if (m_username == text) return;
    m_username = text;
    emit usernameChanged();
    if (!m_errorMessage.isEmpty()) setErrorText(QString());
}

void ApproveCriticalOperationController::setPassword(const QString& text) {
    if (m_password == text) return;
    m_password = text;
    emit passwordChanged();
    if (!m_errorMessage.isEmpty()) setErrorText(QString());
}

void ApproveCriticalOperationController::setOperationName(const QString& text) {
    if (m_operationName == text) return;
    m_operationName = text;
    emit operationNameChanged();
}

void ApproveCriticalOperationController::setOperationDescription(const QString& text) {
    if (m_operationDescription == text) return;
    m_operationDescription = text;
    emit operationDescriptionChanged();
}

void ApproveCriticalOperationController::setCurrentLevel(int level) {
    if (m_currentLevel == level) return;
    m_currentLevel = level;
    emit currentLevelChanged();
}

void ApproveCriticalOperationController::setIsProcessing(bool on) {
    if (m_isProcessing == on) return;
    m_isProcessing = on;
    emit isProcessingChanged();
}

void ApproveCriticalOperationController::setErrorText(const QString& text) {
    if (m_errorMessage == text) return;
    m_errorMessage = text;
    emit errorMessageChanged();
}

void ApproveCriticalOperationController::configure(const QString& operationName,
                                                   const QString& operationDescription, int approvalLevel,
                                                   const QStringList& restrictedUserUuids,
                                                   const QStringList& authorities) {
    qDebug() << "ApproveCriticalOperationController::configure"
             << "operation:" << operationName << "level:" << approvalLevel
             << "restricted users:" << restrictedUserUuids.size() << "required authorities:" << authorities;
    // Voids the answer of a submission still on its way before any new value is set.
    ++generation;
    setOperationName(operationName);
    setOperationDescription(operationDescription);
    setCurrentLevel(approvalLevel);
    restrictedUuids = restrictedUserUuids;
    requiredAuthorities = authorities;
    // Not through the setters: a new approval starts without an error to clear.
    if (!m_username.isEmpty()) {
        m_username.clear();
        emit usernameChanged();
    }
    if (!m_password.isEmpty()) {
        m_password.clear();
        emit passwordChanged();
    }
    setErrorText(QString());
    // Frees the controller at once, even if an earlier submission is still running: its answer
    // carries an old generation and is dropped, so it cannot clear the flag of a later one.
    setIsProcessing(false);
}

void ApproveCriticalOperationController::configure(const QString& operationName,
                                                   const QString& operationDescription, int approvalLevel,
                                                   const QStringList& restrictedUserUuids) {
    configure(operationName, operationDescription, approvalLevel, restrictedUserUuids, {});
}

// Writes the members directly and emits afterwards, so a handler of the first signal already sees
// the fully cleared state. The signals go out even for values that did not change, and the level
// returns to 1.
void ApproveCriticalOperationController::reset() {
    qDebug() << "ApproveCriticalOperationController::reset called";
    ++generation;
    m_operationName.clear();
    m_operationDescription.clear();
    m_currentLevel = 1;
    restrictedUuids.clear();
    requiredAuthorities.clear();
    m_username.clear();
    m_password.clear();
    m_errorMessage.clear();
    m_isProcessing = false;
    emit operationNameChanged();
    emit operationDescriptionChanged();
    emit currentLevelChanged();
    emit usernameChanged();
    emit passwordChanged();
    emit errorMessageChanged();
    emit isProcessingChanged();
}

// Processing ends before the signal goes out, so a handler of approvalFailed finds the controller
// ready for another submission.
void ApproveCriticalOperationController::fail(const QString& text) {
    setErrorText(text);
    setIsProcessing(false);
    emit approvalFailed(text);
}

// Missing input and a missing client are answered at once, with no worker started and the
// processing flag untouched. Otherwise the result arrives later through approvalValidated or
// approvalFailed, or not at all if the approval is configured anew or reset meanwhile.
void ApproveCriticalOperationController::submitApproval() {
    qDebug() << "ApproveCriticalOperationController::submitApproval called";
    if (m_username.isEmpty() || m_password.isEmpty()) {
        const QString text = QCoreApplication::translate("ApproveCriticalOperationController", "T_Username_and_password_are_required", "Username and password are required");
        setErrorText(text);
        emit approvalFailed(text);
        return;
    }
    if (!client) {
        const QString text = QCoreApplication::translate("ApproveCriticalOperationController", "T_User_management_service_is_not_available", "User management service is not available");
        setErrorText(text);
        emit approvalFailed(text);
        return;
    }
    // A second submission during a running one is ignored, so one attempt does not reach the
    // backend twice and a wrong password counts once.
    if (m_isProcessing) return;
    setIsProcessing(true);
    setErrorText(QString());
    // The backend is asked on a worker; the view shows that it waits and takes no input meanwhile.
    const quint64 asked = generation;
    auto* watcher = new QFutureWatcher<Verdict>(this);
    // With this as the context, the handler runs on the controller's thread and is dropped if the
    // controller is destroyed first.
    connect(watcher, &QFutureWatcher<Verdict>::finished, this, [this, watcher, asked] {
        const Verdict verdict = watcher->result();
        watcher->deleteLater();
        // An approval configured or reset meanwhile is another one: this answer is not its.
        if (asked == generation) finishApproval(verdict);
    });
    // approverRequest() is evaluated here, while the capture is built, so the members are read on
    // the GUI thread. The copied shared pointer keeps the client alive until the calls end, even
    // if the controller is gone by then.
    watcher->setFuture(QtConcurrent::run([client = client, request = approverRequest()] {
        return validateCredentials(*client, request);
    }));
}

void ApproveCriticalOperationController::finishApproval(const Verdict& verdict) {
    // The backend has answered: the typed password is not kept beyond this submission.
    const QString password = m_password;
    // Cleared directly and not through the setter, and on refusal as well as on success. The
    // username stays, so after a refusal just the password has to be typed again.
    if (!m_password.isEmpty()) {
        m_password.clear();
        emit passwordChanged();
    }
    if (!verdict.valid) {
        setErrorText(verdict.error);
        setIsProcessing(false);
        emit approvalFailed(m_errorMessage);
        return;
    }
    qDebug() << "Credentials validated successfully for user:" << verdict.approverName << "UUID:" << verdict.approverUuid;
    // Checked after the backend's approval because the UUID is known only from its answer; the
    // typed name alone cannot be compared with the excluded UUIDs.
    if (!checkUserEligibility(verdict.approverUuid)) {
        // The refusal with its reason: the operator and an earlier approver do not approve again.
        fail(excludedText());
        return;
    }
    qDebug() << "User eligibility check passed";
    // Done before the signal, since its handler may configure the next approval straight away. The
    // level sent is the one set by configure, not one the backend returned.
    setIsProcessing(false);
    emit approvalValidated(verdict.approverUuid, verdict.approverName, m_currentLevel, m_username, password);
}

// Turns a failed call or a refusal into the text shown to the user. An unreachable backend is told
// apart first, because the reply then holds nothing to read.
QString ApproveCriticalOperationController::refusalText(bool reached, const proto::korvane::ds::status::RequestStatus& reply) {
    if (!reached) return QCoreApplication::translate("ApproveCriticalOperationController", "T_User_management_service_is_not_available", "User management service is not available");
    um::ExtendedStatus extended;
    // A reply without extended status, or with one of another message type, counts as kOk and so
    // ends in the default text about an invalid username or password.
    const auto code = reply.has_extended_status() && reply.extended_status().UnpackTo(&extended) ? extended.status() : um::kOk;
    switch (code) {
    case um::kUserLocked:
        // With 30 seconds left the text names the 30 seconds; with 0 there is no wait to announce
        // and the plain locked text below is used.
        if (extended.pause_seconds_left() > 0)
            return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_waits_VAR1_seconds",
                                               "After failed log-ins this user can approve again in %1 seconds.")
                .arg(extended.pause_seconds_left());
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_is_locked", "This user is locked and cannot approve.");
    case um::kUserBlocked:
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_is_blocked", "This user is blocked and cannot approve.");
    case um::kUserIsNotActive:
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_is_not_active", "This user is not active and cannot approve.");
    case um::KUserHasToChangePassword:
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_has_to_change_password",
                                           "This user has to change the temporary password before approving.");
    case um::kInvalidUser: return excludedText();
    case um::kInvalidPermission:
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_You_do_not_have_the_required_permission_to_approve_this_operation_",
                                           "You do not have the required permission to approve this operation.");
    case um::kInvalidCredentials:
        // The attempt that causes the block is told so; any other wrong password shares the
        // default text, which does not say whether the name or the password was wrong.
        if (extended.blocked_now())
            return QCoreApplication::translate("ApproveCriticalOperationController", "T_Approver_blocked_by_wrong_password",
                                               "Wrong password: this user is now blocked and cannot approve.");
        [[fallthrough]];
    default:
        return QCoreApplication::translate("ApproveCriticalOperationController", "T_Invalid_username_or_password", "Invalid username or password");
    }
}

// Reads the members, so it belongs on the GUI thread before the worker starts; the finished
// message is then independent of later input.
proto::korvane::ds::usermanagement::ApproverCredentials ApproveCriticalOperationController::approverRequest() const {
    // The backend decides: the password (a wrong one counts toward the lock-out), the approver's
    // standing, a temporary password, the required permission and the excluded users.
    um::ApproverCredentials request;
    um::UserCredentials& credentials = *request.mutable_credentials();
    credentials.set_username(m_username.toStdString());
    credentials.set_password_plantext(m_password.toStdString());
    // The configure overload without authorities leaves this list empty, and the request then
    // names no permission.
    for (const QString& authority : requiredAuthorities) request.add_permission_names(authority.toStdString());
    // The backend refuses the excluded users too, and writes each refusal into the trail.
    request.set_operation(storedOperation(m_operationName));
    for (const QString& excluded : restrictedUuids) request.add_excluded_user_uuids(excluded.toStdString());
    return request;
}

// Makes up to three calls in order: authenticate, look up the UUID by username, fetch the full
// name. A failure in the first two returns an error text with valid still false; the third merely
// improves the displayed name. Being static, it can reach nothing but its arguments, which lets it
// run off the GUI thread.
ApproveCriticalOperationController::Verdict ApproveCriticalOperationController::validateCredentials(
    korvane::clients::IUsermanagementServiceClient& client, const um::ApproverCredentials& request) {
    Verdict verdict;
    const QString username = QString::fromStdString(request.credentials().username());
    qDebug() << "ApproveCriticalOperationController::validateCredentials for user:" << username;
    proto::korvane::ds::status::RequestStatus auth;
    const bool reached = client.AuthenticateApprover(request, &auth);
    // Two different failures meet here: the call did not get through, or it did and the backend
    // refused. refusalText needs the flag to tell them apart.
    if (!reached || !auth.successfull()) {
        verdict.error = refusalText(reached, auth);
        qDebug() << "Authentication failed for user:" << username;
        return verdict;
    }
    qDebug() << "Authentication successful for user:" << username;

    // A fresh message with the username alone, so the password is not sent again for the lookup.
    um::UserCredentials name;
    name.set_username(request.credentials().username());
    common::GenericResponse ids;
    if (!client.GetIdsOfSpecificUserByUserName(name, &ids) || !ids.status().successfull()) {
        verdict.error = QCoreApplication::translate("ApproveCriticalOperationController", "T_Failed_to_retrieve_user_information", "Failed to retrieve user information");
        qDebug() << "Failed to get user UUID for:" << username;
        return verdict;
    }
    if (!ids.has_data()) {
        verdict.error = QCoreApplication::translate("ApproveCriticalOperationController", "T_User_information_not_found", "User information not found");
        qDebug() << "User data not present in response";
        return verdict;
    }
    common::ItemVersionUuidPair pair;
    // UnpackTo returns false when the payload is of another message type, so a pair is read only
    // from a reply that really holds one.
    if (!ids.data().UnpackTo(&pair)) {
        verdict.error = QCoreApplication::translate("ApproveCriticalOperationController", "T_Failed_to_parse_user_information", "Failed to parse user information");
        qDebug() << "Failed to unpack user UUID";
        return verdict;
    }
    verdict.approverUuid = QString::fromStdString(pair.itemuuid());
    qDebug() << "Retrieved user UUID:" << verdict.approverUuid;

    common::UniqueID id;
    id.set_uuid(pair.itemuuid());
    common::GenericResponse userReply;
    um::User user;
    // Each condition guards the next one, and any failure falls back to the typed username: the
    // approver is already authenticated, and a missing full name is no reason to refuse.
    if (client.GetASpecificUser(id, &userReply) && userReply.status().successfull() && userReply.has_data() &&
        userReply.data().UnpackTo(&user)) {
        verdict.approverName = QString::fromStdString(user.fullname());
        qDebug() << "Retrieved user full name:" << verdict.approverName;
    } else {
        verdict.approverName = username;
        qDebug() << "Could not retrieve full name, using username as fallback";
    }
    // Set at this one place, after every mandatory step; each early return keeps the default
    // false.
    verdict.valid = true;
    return verdict;
}

// Both sides are normalised before comparing, so an excluded "{AB-1}" also matches an approver
// "ab-1". With an empty list everyone passes.
bool ApproveCriticalOperationController::checkUserEligibility(const QString& approverUuid) const {
    qDebug() << "ApproveCriticalOperationController::checkUserEligibility";
    qDebug() << "User UUID:" << approverUuid;
    qDebug() << "Restricted UUIDs:" << restrictedUuids;
    const QString approver = normalisedUuid(approverUuid);
    for (const QString& restricted : restrictedUuids) {
        if (normalisedUuid(restricted) == approver) {
            qDebug() << "User IS IN restricted list - NOT eligible";
            return false;
        }
    }
    qDebug() << "User is NOT in restricted list - eligible";
    return true;
}

}  // namespace frontend
}  // namespace korvane
