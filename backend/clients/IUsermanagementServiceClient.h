/*
 * Sets out the user-management calls as an abstract class covering users, roles, policies,
 * permissions, passwords and authentication. Users, roles and policies follow one path: a list
 * call gives ids, a second call fetches the item for an id, and the version calls do the same for
 * its versions. The RPC methods return a bool for the call and leave the verdict in the reply, so
 * callers have to check both. GetLastStatus adds the transport status of the latest call, which is
 * state shared by the callers of one object.
 */
#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <grpcpp/support/status.h>

#include <string>
#include <vector>

namespace korvane::clients {

// The backend's user-management service as its callers see it. Each operation is true when the
// call went through; the service's own verdict stands in the reply.
class IUsermanagementServiceClient {
public:
    virtual ~IUsermanagementServiceClient() = default;

    virtual bool GetAllUsers(proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    // GenericResponse is also the reply for roles, policies, permissions and login history, so its
    // C++ type does not tell what it carries; callers have to read it according to the method they
    // called.
    virtual bool GetASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetIdsOfSpecificUserByUserName(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAllVersionsOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    // Needs an ItemVersionUuidPair, since the UniqueID of a user alone does not say which version
    // is wanted.
    virtual bool GetASpecificVersionOfASpecificUser(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool CreateUser(const proto::korvane::ds::usermanagement::User& request, proto::korvane::ds::common::CreateUpateResponse* reply) = 0;
    virtual bool UpdateUser(const proto::korvane::ds::usermanagement::User& request, proto::korvane::ds::common::CreateUpateResponse* reply) = 0;
    virtual bool DeleteUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool GetAllRoles(proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    virtual bool GetASpecificRole(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAllVersionsOfASpecificRole(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    virtual bool GetASpecificVersionOfASpecificRole(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool CreateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::common::CreateUpateResponse* reply) = 0;
    virtual bool UpdateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::common::CreateUpateResponse* reply) = 0;
    // Takes the whole Role, whereas DeleteUser takes a UniqueID; the interface has no call that
    // deletes a role.
    virtual bool DeactivateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool GetAllPolicies(proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    virtual bool GetASpeceficPolicy(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAllVersionsOfASpecificPolicy(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) = 0;
    virtual bool GetASpecificVersionOfASpecificPolicy(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    // Policies can be read and updated through this interface but not created or removed.
    virtual bool UpdatePolicy(const proto::korvane::ds::usermanagement::Policy& request, proto::korvane::ds::common::CreateUpateResponse* reply) = 0;
    virtual bool GetRegistrationRulesPolicy(proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetLocalPasswordRules(proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAllPermissions(proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetPermissionHierarchy(proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAllPermisionsOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetAuthHistoryOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    // True does not mean that the password is valid, just that the question was answered; the
    // validity stands in the RequestStatus. IsPasswordUniqueInPasswordChangeHistoryLogs works
    // alike.
    virtual bool IsPasswordStillValid(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool IsPasswordUniqueInPasswordChangeHistoryLogs(const proto::korvane::ds::usermanagement::UserCredentialsMatchRequest& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool GetLastSuccessfulLoginTimeOfUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    virtual bool GetFailedAttempts(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) = 0;
    // The returned true must not be taken as a successful login. With a wrong password the call
    // can go through and return true while the reply carries the refusal, so access may be granted
    // only after reading the RequestStatus. The other three authentication calls follow the same
    // rule.
    virtual bool AuthenticateUser(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    // Shares its signature with AuthenticateUser and AuthenticateUserAndLogoutAuthLogs, so the
    // compiler cannot catch a mix-up between the three.
    virtual bool AuthenticateUserAndLoginAuthLogs(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool AuthenticateApprover(const proto::korvane::ds::usermanagement::ApproverCredentials& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool AuthenticateUserAndLogoutAuthLogs(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    // Uses the same GenericRequest type as ResetUserPassword, so the type does not show which
    // content belongs to which call.
    virtual bool ChangePassword(const proto::korvane::ds::common::GenericRequest& request, proto::korvane::ds::status::RequestStatus* reply) = 0;
    virtual bool ResetUserPassword(const proto::korvane::ds::common::GenericRequest& request, proto::korvane::ds::status::RequestStatus* reply) = 0;

    // Transport status of the most recent call.
    virtual ::grpc::Status GetLastStatus() = 0;

    // Display names of the user's permissions; empty when they cannot be fetched.
    virtual std::vector<std::string> GetUserPermissionNames(const std::string& userUuid) = 0;
};

}  // namespace korvane::clients
