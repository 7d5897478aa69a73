#pragma once

#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ApprovalTrail.h"
#include "usermanagement/BaseUsermanagementConfig.h"
#include "usermanagement/LoginRules.h"
#include "usermanagement/PasswordHash.h"
#include "dblayer/UserManagementDatabaseInterface.h"

#include <google/protobuf/empty.pb.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane::usermanagement {

// The logic behind the user-management service: log-in with lock-out, password changes and
// checks, and the administration of users, roles and policies. Every operation answers in
// its reply: a failure has successfull false and a StatusCode in the extended status.
// Operations hold the recursive mutex for their whole run; password hashes are computed
// before it is taken.
//
// Threads: the user-management service's gRPC pool. The user and settings stores are shared.
class UsermanagementManager {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Empty = google::protobuf::Empty;

    UsermanagementManager(std::shared_ptr<UserManagementDatabaseInterface> database,
                          std::shared_ptr<projectconfig::BaseUsermanagementConfig> configuration,
                          std::shared_ptr<UserManagementSetting> setting = nullptr, Clock clock = nullptr,
                          FailureClock::SteadyClock steadyClock = nullptr);

    // Administration.
    void GetAllUsers(const Empty& request, common::UniqueIDListResponse* response);
    void GetASpecificUser(const common::UniqueID& request, common::GenericResponse* response);
    void GetIdsOfSpecificUserByUserName(const um::UserCredentials& request, common::GenericResponse* response);
    void GetAllVersionsOfASpecificUser(const common::UniqueID& request, common::UniqueIDListResponse* response);
    void GetASpecificVersionOfASpecificUser(const common::ItemVersionUuidPair& request,
                                            common::GenericResponse* response);
    void CreateUser(const um::User& request, common::CreateUpateResponse* response);
    void UpdateUser(const um::User& request, common::CreateUpateResponse* response);
    void DeleteUser(const common::UniqueID& request, RequestStatus* response);
    void GetAllRoles(const Empty& request, common::UniqueIDListResponse* response);
    void GetASpecificRole(const common::UniqueID& request, common::GenericResponse* response);
    void GetAllVersionsOfASpecificRole(const common::UniqueID& request, common::UniqueIDListResponse* response);
    void GetASpecificVersionOfASpecificRole(const common::ItemVersionUuidPair& request,
                                            common::GenericResponse* response);
    void CreateRole(const um::Role& request, common::CreateUpateResponse* response);
    void UpdateRole(const um::Role& request, common::CreateUpateResponse* response);
    void DeactivateRole(const um::Role& request, RequestStatus* response);
    void GetAllPolicies(const Empty& request, common::UniqueIDListResponse* response);
    void GetASpeceficPolicy(const common::UniqueID& request, common::GenericResponse* response);
    void GetAllVersionsOfASpecificPolicy(const common::UniqueID& request, common::UniqueIDListResponse* response);
    void GetASpecificVersionOfASpecificPolicy(const common::ItemVersionUuidPair& request,
                                              common::GenericResponse* response);
    void UpdatePolicy(const um::Policy& request, common::CreateUpateResponse* response);
    void GetRegistrationRulesPolicy(const Empty& request, common::GenericResponse* response);
    void GetLocalPasswordRules(const Empty& request, common::GenericResponse* response);
    void GetAllPermissions(const Empty& request, common::GenericResponse* response);
    void GetPermissionHierarchy(const Empty& request, common::GenericResponse* response);
    void GetAllPermisionsOfASpecificUser(const common::UniqueID& request, common::GenericResponse* response);

    // Authentication.
    void GetAuthHistoryOfASpecificUser(const common::UniqueID& request, common::GenericResponse* response);
    void IsPasswordStillValid(const common::UniqueID& request, RequestStatus* response);
    void IsPasswordUniqueInPasswordChangeHistoryLogs(const um::UserCredentialsMatchRequest& request,
                                                     RequestStatus* response);
    void GetLastSuccessfulLoginTimeOfUser(const common::UniqueID& request, common::GenericResponse* response);
    // A wrong password that reaches the limit of the registration rules blocks the user, and the
    // block is written into the trail once, whichever of these log-ins caused it.
    void AuthenticateUser(const um::UserCredentials& request, RequestStatus* response);
    void AuthenticateUserAndLoginAuthLogs(const um::UserCredentials& request, RequestStatus* response);
    void AuthenticateUserAndLogoutAuthLogs(const um::UserCredentials& request, RequestStatus* response);
    // A second person's approval: the password checked as at log-in (a wrong one counts toward
    // the lock-out), then the approver must not be on a temporary password, must hold one of the
    // permissions and must not be one of the excluded users. A refusal is written into the trail
    // as a failed log-in for the operation (a block it caused as the user's change of state, with
    // the operation); nothing is recorded for a success.
    void AuthenticateApprover(const um::ApproverCredentials& request, RequestStatus* response);
    void GetFailedAttempts(const common::UniqueID& request, common::GenericResponse* response);
    void ChangePassword(const common::GenericRequest& request, RequestStatus* response);
    void ResetUserPassword(const common::GenericRequest& request, RequestStatus* response);

    const ActingUserCheck& actingUserCheck() const { return actingUser; }
    // Where refused approvals and blocks are written; none: they are not.
    void setTrail(TrailWriter writer) { trail = std::move(writer); }

private:
    struct ResolvedUser {
        std::string itemUuid;
        std::string versionUuid;
    };
    // The stored password check of a log-in, done before the mutex is taken.
    struct PasswordCheck {
        std::optional<ResolvedUser> user;
        um::StatusCode code = um::kOk;  // kOk: right password
        std::string upgradedHash;        // the current form, when the stored one is older
        std::string upgradedSalt;
    };

    std::string now() const;
    // The user item of that name and its current version: kInvalidInput for an empty name,
    // kErrorDb for an unknown name or an unreadable version.
    bool resolveUserIdsByName(const std::string& name, std::string& itemId, std::string& versionId, um::StatusCode& code);
    std::optional<ResolvedUser> resolveUser(const std::string& name, um::StatusCode& code);
    PasswordCheck verifyCredentials(const std::string& name, const std::string& password);
    // A refusal in the pause after failed log-ins carries the seconds it has left, and the wrong
    // password that blocks the user says so; operation: the approval the log-in is for, if any.
    void login(const um::UserCredentials& request, RequestStatus* response, bool recordSuccess,
               const std::string& operation = {});
    void refuseLogin(const ResolvedUser& user, const std::string& details, um::StatusCode code, RequestStatus* response);
    // Stores the user blocked and writes the block into the trail, the only place a block after
    // failed passwords is stored; false when it was not stored.
    bool blockUser(const um::User& user, const std::string& operation);
    // The checks of an approver whose password is right.
    void checkApprover(const um::ApproverCredentials& request, RequestStatus* response);
    void recordRefusedApproval(const um::ApproverCredentials& request, const RequestStatus& response);
    bool recordEvent(const ResolvedUser& user, um::AuthEventType type, const std::string& details);
    // Places the user's newest counted failure, just stored, on the failure clock.
    void placeNewestFailure(const std::string& itemUuid);

    // Helpers of the writing operations; they throw a StatusCode.
    void requireActingUser(const std::string& actingUserUuid, const std::string& permissionName) const;
    void requireValidNewPassword(const std::string& password);
    void checkPermissionsStored(const um::Role& role);
    // Version texts: one more than the stored versions of the item; throw kErrorDb unreadable.
    std::string nextUserVersionNumber(const std::string& itemUuid);
    std::string nextRoleVersionNumber(const std::string& itemUuid);
    std::string nextPolicyVersionNumber(const std::string& itemUuid);
    // Throw kInvalidInput without a role item or a name (and on creation a password), and on
    // creation a RefusedInput for a user or full name longer than constants::MAX_NAME_BYTES.
    static void checkUserForCreation(const um::User& user);
    static void checkUserForUpdate(const um::User& user);
    // A RefusedInput for a user or full name that an update sets longer than
    // constants::MAX_NAME_BYTES (the stored names kept pass, however long), and for a new user
    // name: the login is the one the user was created with.
    static void requireStorableNames(const um::User& user, const um::User& stored);
    // The name of the stored role; empty when it cannot be read.
    std::string storedRoleName(const std::string& itemUuid);
    void resolveRoleVersion(um::User& user);
    std::optional<ItemSummary> findUserByName(const std::string& name);
    std::optional<ItemSummary> findRoleByName(const std::string& name);
    std::optional<um::LocalPasswordRulesPolicy> localPasswordRules();
    std::optional<um::User> fetchUser(const std::string& itemUuid, common::GenericResponse& reply);
    // New versions of the users of a role pointing at its new version, credentials kept.
    std::vector<um::User> usersMovedTo(const std::string& roleItemUuid, const std::string& roleVersionUuid,
                                       const std::string& stamp);
    // UpdateUser without the acting-user check; credentials: the hash of password_plantext,
    // computed by the caller before the mutex was taken.
    void updateUser(const um::User& request, common::CreateUpateResponse* response,
                    const std::optional<PasswordCredentials>& credentials);
    // Credentials of a request's new password, checked against the rules; throws a StatusCode.
    std::optional<PasswordCredentials> newCredentials(const um::User& request);
    // True when password is one of the newest `depth` passwords of the user.
    std::optional<bool> isRecentPassword(const std::string& itemUuid, const std::string& password, int depth);

    std::recursive_mutex mutex;
    std::shared_ptr<UserManagementDatabaseInterface> database;
    std::shared_ptr<projectconfig::BaseUsermanagementConfig> configuration;
    Clock clock;
    std::shared_ptr<FailureClock> failureClock;
    ActingUserCheck actingUser;
    TrailWriter trail;
};

}  // namespace korvane::usermanagement
