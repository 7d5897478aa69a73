#pragma once

#include "frontend/core/features/user_management/PermissionListModel.h"
#include "frontend/core/features/user_management/RoleListModel.h"
#include "frontend/core/features/user_management/UserListModel.h"
#include "frontend/core/features/user_management/UserManagementPolicies.h"
#include "frontend/core/services/BaseController.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <string>

class IAuditTrailManagementServiceClient;
namespace korvane::frontend {
class AnswerProbe;
namespace user_management {
struct LoginAnswer;
}
}  // namespace korvane::frontend
namespace korvane::clients {
class IApplicationSettingsServiceClient;
class IUsermanagementServiceClient;
}  // namespace korvane::clients

// The interface's one controller of users, roles and the login: switches user management on and
// off, logs users in and out, changes passwords, keeps the logged-in user and names the acting
// user of every audit-trail entry.
// Until the backend has answered whether user management is on and which users there are,
// accessKnown is false (enabled then says nothing) and the settings are asked for again every
// kAccessRetryMs off the GUI thread; the first answer reads the users, rules and roles again on
// it. GUI thread only, but for that probe; the models and the policies object are owned.
class UserMangementController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(UserListModel* users READ users CONSTANT)
    Q_PROPERTY(RoleListModel* roles READ roles CONSTANT)
    Q_PROPERTY(PermissionListModel* permission READ permission CONSTANT)
    Q_PROPERTY(UserManagementPolicies* policies READ policies CONSTANT)
    Q_PROPERTY(QString currentUser READ currentUser NOTIFY currentUserChanged)
    Q_PROPERTY(QString currentUserUuid READ currentUserUuid NOTIFY currentUserUuidChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool accessKnown READ accessKnown NOTIFY accessKnownChanged)
    Q_PROPERTY(bool loginBusy READ loginBusy NOTIFY loginBusyChanged)

public:
    // The acting user while nobody is logged in.
    static const QString& defaultUserUuid();

    // What the constructor reads: everything, or only what decides the first screen (user
    // management on or off, the default user and the users), leaving the registration and
    // password rules, the roles and the permissions to readRulesAndRoles.
    enum class FirstRead { Everything, AccessOnly };

    UserMangementController(QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                            std::shared_ptr<korvane::clients::IUsermanagementServiceClient> userManagementClient,
                            std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                            FirstRead firstRead = FirstRead::Everything);
    ~UserMangementController() override;

    UserListModel* users() const { return usersModel.get(); }
    RoleListModel* roles() const { return rolesModel.get(); }
    PermissionListModel* permission() const { return permissionModel.get(); }
    UserManagementPolicies* policies() const { return policiesObject; }
    QString currentUser() const { return m_currentUser; }
    QString currentUserUuid() const { return m_currentUserUuid; }
    bool enabled() const { return m_enabled; }
    bool accessKnown() const { return m_accessKnown; }
    bool loginBusy() const { return m_loginBusy; }
    static constexpr int kAccessRetryMs = 2000;
    void setEnabled(bool enabled);
    std::shared_ptr<UserAdapter> currentUserAdapter() const { return currentEntry; }

    Q_INVOKABLE QVariantMap lockUser(const QString& id);
    Q_INVOKABLE QVariantMap unlockUser(const QString& id);
    Q_INVOKABLE QVariantMap blockUser(const QString& username);
    Q_INVOKABLE QVariantMap addNewUser(const QString& userName, const QString& completeName, const QString& roleName,
                                       const QString& tempPassword, const QString& email);
    Q_INVOKABLE QVariantMap updateUser(const QString& userId, const QString& userName, const QString& completeName,
                                       const QString& roleName, const QString& tempPassword, const QString& email,
                                       bool adminActivation = false);
    Q_INVOKABLE QVariantMap addNewRole(const QString& roleName);
    Q_INVOKABLE QVariantMap removeRole(const QString& roleUuid, const QString& nameRole);
    Q_INVOKABLE QVariantMap applyPermissions(const QString& roleUuid);
    Q_INVOKABLE QVariantMap updatePassword(const QString& userName, const QString& oldPassword,
                                           const QString& newPassword);
    Q_INVOKABLE QVariantMap passwordHint(const QString& password);
    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    void readRulesAndRoles();
    // The users again, as another client may have changed them; the user page reads them on opening.
    Q_INVOKABLE void refreshUserList();
    // The roles again, for the same reason; the role and user pages read them on opening.
    Q_INVOKABLE void refreshRoleList();
    Q_INVOKABLE QVariantMap loginUser(const QString& username, const QString& password);
    // The log-in for the screen: its calls run on a worker while loginBusy is true, and its result
    // (as loginUser's) comes with loginAnswered. False, and nothing asked, while one is under way.
    Q_INVOKABLE bool startLogin(const QString& username, const QString& password);
    // Ends the screen's session at once ("status" true); the backend's log-out runs on a worker,
    // sent again until it reaches the backend, and the trail's entry goes to the outbox.
    Q_INVOKABLE QVariantMap logoutUser(bool automatic = false);
    Q_INVOKABLE bool isPasswordPoliciesContainsLowerCaseLetter() const;
    Q_INVOKABLE bool isPasswordPoliciesContainsCapitalLetter() const;
    Q_INVOKABLE bool isPasswordPoliciesContainsNumbers() const;
    Q_INVOKABLE bool isPasswordPoliciesContainsSpecialChar() const;
    Q_INVOKABLE int passwordPoliciesMinLength() const;
    Q_INVOKABLE int passwordPoliciesMaxlength() const;
    Q_INVOKABLE void checkUserFailedAttempts(const QString& username);
    Q_INVOKABLE QVariantMap updateRegistrationRules(const QString& user_uuid, bool autoLogin,
                                                    const QString& autoLogoutOnInactivitySelectedIndex,
                                                    const QString& failedAttemptsSelectedIndex,
                                                    const QString& afterMaxFailedAttemptsSelectedIndex);
    Q_INVOKABLE QVariantMap updatePasswordRules(const QString& user_uuid, const QVariantList& passwordPropertyModel,
                                                int minLengthSelectedIndex, int maxLengthSelectedIndex,
                                                const QString& passwordValiditySelectedIndex,
                                                const QString& repetitionSelectedIndex);
    Q_INVOKABLE QVariantList getCurrentUserPermissionsList() const;
    Q_INVOKABLE QString getCurrentUserRoleName() const;

    // Fills the pair with the acting user and tells whether the audit trail is active.
    bool currentUserUuidPair(proto::korvane::ds::common::ItemVersionUuidPair& pair) const;
    // The same without asking the backend: the ids of the logged-in user's record as this
    // interface holds it. For the GUI thread, which must not wait on the backend.
    bool loggedInUserUuidPair(proto::korvane::ds::common::ItemVersionUuidPair& pair) const;
    void setAuditTrailEnabled(bool active) { auditTrailActive = active; }

public slots:
    void onLanguageChanged() override;

signals:
    void currentUserChanged();
    void currentUserUuidChanged();
    void enabledChanged();
    void accessKnownChanged();
    void loginBusyChanged();
    void loginAnswered(const QVariantMap& result);

private:
    QVariantMap setLocked(const QString& id, bool locked);
    // Reads a user or role into the message; false when the call, its status or its payload fails.
    bool readUser(const std::string& uuid, proto::korvane::ds::usermanagement::User& user) const;
    bool readRole(const std::string& uuid, proto::korvane::ds::usermanagement::Role& role) const;
    void stampEditor(proto::korvane::ds::common::VersionHeader& header) const;
    void readRules();
    // True when the backend answered the switch and the user list.
    bool readAccess();
    void askAccessAgainLater();
    bool reloadUserList();
    void reloadRoleList();
    void reloadPermissionList();
    // Nobody logged in: no name, the default user's UUID, no entry.
    void clearCurrentUser();
    void logUserManagement(proto::korvane::ds::audittrail::EventType event,
                           const std::map<std::string, std::string>& details,
                           const google::protobuf::Message& description);
    bool checksValidity() const;
    void logOutAtBackend(const std::string& username);
    void setLoginBusy(bool busy);
    // Applies a log-in's answer on the GUI thread and gives the result map of loginUser.
    QVariantMap applyLogin(const QString& username, const korvane::frontend::user_management::LoginAnswer& answer);
    // A refused log-in: the typed user's failed attempts and block, and its entry as the user's,
    // with the typed name, where a user holds it; else by nobody and with the unknown user name,
    // so that nothing typed (a password in the wrong field) is kept; with the reason of the
    // backend's refusal where it refused the user (not for a database fault).
    void applyRefusal(const QString& username, const korvane::frontend::user_management::LoginAnswer& answer);
    // Hands a log-in's or log-out's entry to the trail with the time of what it records.
    void sendAt(const std::string& time, const proto::korvane::ds::common::ItemVersionUuidPair& user,
                proto::korvane::ds::audittrail::EventType event, const std::map<std::string, std::string>& details);
    // A changed password as a change of the user, with the user's new version.
    void logPasswordChange(const std::string& userName);
    void ReceiveStatusInfoResponsee(QVariantMap& result, const proto::korvane::ds::status::RequestStatus& status) const;

    std::shared_ptr<UserListModel> usersModel;
    std::shared_ptr<RoleListModel> rolesModel;
    std::shared_ptr<PermissionListModel> permissionModel;
    UserManagementPolicies* policiesObject;
    std::shared_ptr<UserAdapter> currentEntry;
    proto::korvane::ds::usermanagement::User defaultUser;
    QString m_currentUser;
    QString m_currentUserUuid;
    bool m_enabled = false;
    bool m_accessKnown = false;
    bool m_loginBusy = false;
    korvane::frontend::AnswerProbe* accessProbe = nullptr;  // child, made at the first unanswered read
    bool auditTrailActive = false;
    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settings;
    const std::string STATUS = "Status";
    const std::string FULL_USER_NAME = "Full User Name";
    const std::string USER_ID = "User ID";
    const std::string USER_UUID = "User UUID";
    const std::string COMMENT = "Comment";
    const std::string REASON = "Reason";
    const std::string ROLE_NAME = "Role Name";
    const std::string NEW_ROLE_VERSION = "New Role Version";
    const std::string ROLE_UUID = "Role UUID";
    const std::string ITEM = "User Management";
};
