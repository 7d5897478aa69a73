/*
 * Passes user, role, policy, permission and login requests to the user management service and
 * gathers a user's permission names from two of these calls. The remote methods hand a pointer to
 * their stub method to the template call(), which runs it under the mutex and keeps the gRPC
 * status. GetLastStatus reads that status back, so it has to be asked right after the call of
 * interest. The bool tells whether the gRPC call went through; the service's own verdict, such as
 * a rejected password, is in the reply.
 */
#include "clients/UsermanagementServiceClient.h"

#include "utils/grpc/ClientChannel.h"
#include "logging/Logger.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <map>

namespace korvane::gRPC {

namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace um = proto::korvane::ds::usermanagement;

UsermanagementServiceClient::UsermanagementServiceClient() : UsermanagementServiceClient(utils::grpc::backendTarget()) {}

UsermanagementServiceClient::UsermanagementServiceClient(const std::string& target)
    : UsermanagementServiceClient(utils::grpc::makeClientChannel(target)) {}

// Parameter and member have different names, so NewStub(channel) sees the member, already filled
// because it is initialised first.
UsermanagementServiceClient::UsermanagementServiceClient(std::shared_ptr<::grpc::Channel> sharedChannel)
    : channel(std::move(sharedChannel)), stub(::grpc::korvane::usermanagement::UserManagementService::NewStub(channel)) {}

// Request and Reply are deduced from the stub method and from the arguments alike, so a method
// paired with the wrong message type does not compile.
template <class Request, class Reply>
bool UsermanagementServiceClient::call(::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Reply*),
                                       const Request& request, Reply* reply) {
    // Taken before the null check, because that branch writes lastStatus too.
    std::lock_guard<std::mutex> lock(mutex);
    // A null reply never reaches the service. It is recorded like a failed call, so GetLastStatus
    // explains it as INVALID_ARGUMENT.
    if (!reply) {
        lastStatus = ::grpc::Status(::grpc::StatusCode::INVALID_ARGUMENT, "reply pointer is null");
        return false;
    }
    ::grpc::ClientContext context;
    // The stub is dereferenced first because unique_ptr has no ->* operator. The context is new
    // for each call, as gRPC does not allow one to be reused. It carries no deadline, so the
    // thread waits here, with the mutex held, until gRPC returns a status.
    lastStatus = ((*stub).*rpc)(&context, request, reply);
    return lastStatus.ok();
}

::grpc::Status UsermanagementServiceClient::GetLastStatus() {
    // Waits for a running call to finish, then copies the status under the lock. With several
    // threads on one object, it may belong to another thread's call.
    std::lock_guard<std::mutex> lock(mutex);
    return lastStatus;
}

bool UsermanagementServiceClient::GetAllUsers(common::UniqueIDListResponse* reply) {
    // The temporary Empty binds to the const reference and lives until call() has returned.
    return call(&Stub::GetAllUsers, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetASpecificUser(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpecificUser, request, reply);
}

// Looks the user up by the credentials message, since the caller has a name and not yet an id.
bool UsermanagementServiceClient::GetIdsOfSpecificUserByUserName(const um::UserCredentials& request, common::GenericResponse* reply) {
    return call(&Stub::GetIdsOfSpecificUserByUserName, request, reply);
}

bool UsermanagementServiceClient::GetAllVersionsOfASpecificUser(const common::UniqueID& request, common::UniqueIDListResponse* reply) {
    return call(&Stub::GetAllVersionsOfASpecificUser, request, reply);
}

bool UsermanagementServiceClient::GetASpecificVersionOfASpecificUser(const common::ItemVersionUuidPair& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpecificVersionOfASpecificUser, request, reply);
}

bool UsermanagementServiceClient::CreateUser(const um::User& request, common::CreateUpateResponse* reply) {
    return call(&Stub::CreateUser, request, reply);
}

bool UsermanagementServiceClient::UpdateUser(const um::User& request, common::CreateUpateResponse* reply) {
    return call(&Stub::UpdateUser, request, reply);
}

bool UsermanagementServiceClient::DeleteUser(const common::UniqueID& request, status::RequestStatus* reply) {
    return call(&Stub::DeleteUser, request, reply);
}

bool UsermanagementServiceClient::GetAllRoles(common::UniqueIDListResponse* reply) {
    return call(&Stub::GetAllRoles, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetASpecificRole(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpecificRole, request, reply);
}

bool UsermanagementServiceClient::GetAllVersionsOfASpecificRole(const common::UniqueID& request, common::UniqueIDListResponse* reply) {
    return call(&Stub::GetAllVersionsOfASpecificRole, request, reply);
}

bool UsermanagementServiceClient::GetASpecificVersionOfASpecificRole(const common::ItemVersionUuidPair& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpecificVersionOfASpecificRole, request, reply);
}

bool UsermanagementServiceClient::CreateRole(const um::Role& request, common::CreateUpateResponse* reply) {
    return call(&Stub::CreateRole, request, reply);
}

bool UsermanagementServiceClient::UpdateRole(const um::Role& request, common::CreateUpateResponse* reply) {
    return call(&Stub::UpdateRole, request, reply);
}

// Takes the whole Role, where DeleteUser gets by with an id.
bool UsermanagementServiceClient::DeactivateRole(const um::Role& request, status::RequestStatus* reply) {
    return call(&Stub::DeactivateRole, request, reply);
}

bool UsermanagementServiceClient::GetAllPolicies(common::UniqueIDListResponse* reply) {
    return call(&Stub::GetAllPolicies, google::protobuf::Empty{}, reply);
}

// The spelling is that of the remote procedure and its stub method, so it cannot be changed here
// alone.
bool UsermanagementServiceClient::GetASpeceficPolicy(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpeceficPolicy, request, reply);
}

bool UsermanagementServiceClient::GetAllVersionsOfASpecificPolicy(const common::UniqueID& request, common::UniqueIDListResponse* reply) {
    return call(&Stub::GetAllVersionsOfASpecificPolicy, request, reply);
}

bool UsermanagementServiceClient::GetASpecificVersionOfASpecificPolicy(const common::ItemVersionUuidPair& request, common::GenericResponse* reply) {
    return call(&Stub::GetASpecificVersionOfASpecificPolicy, request, reply);
}

bool UsermanagementServiceClient::UpdatePolicy(const um::Policy& request, common::CreateUpateResponse* reply) {
    return call(&Stub::UpdatePolicy, request, reply);
}

bool UsermanagementServiceClient::GetRegistrationRulesPolicy(common::GenericResponse* reply) {
    return call(&Stub::GetRegistrationRulesPolicy, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetLocalPasswordRules(common::GenericResponse* reply) {
    return call(&Stub::GetLocalPasswordRules, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetAllPermissions(common::GenericResponse* reply) {
    return call(&Stub::GetAllPermissions, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetPermissionHierarchy(common::GenericResponse* reply) {
    return call(&Stub::GetPermissionHierarchy, google::protobuf::Empty{}, reply);
}

bool UsermanagementServiceClient::GetAllPermisionsOfASpecificUser(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetAllPermisionsOfASpecificUser, request, reply);
}

bool UsermanagementServiceClient::GetAuthHistoryOfASpecificUser(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetAuthHistoryOfASpecificUser, request, reply);
}

// True does not yet mean a valid password, just that the service replied; the answer is in the
// RequestStatus.
bool UsermanagementServiceClient::IsPasswordStillValid(const common::UniqueID& request, status::RequestStatus* reply) {
    return call(&Stub::IsPasswordStillValid, request, reply);
}

bool UsermanagementServiceClient::IsPasswordUniqueInPasswordChangeHistoryLogs(const um::UserCredentialsMatchRequest& request, status::RequestStatus* reply) {
    return call(&Stub::IsPasswordUniqueInPasswordChangeHistoryLogs, request, reply);
}

bool UsermanagementServiceClient::GetLastSuccessfulLoginTimeOfUser(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetLastSuccessfulLoginTimeOfUser, request, reply);
}

bool UsermanagementServiceClient::GetFailedAttempts(const common::UniqueID& request, common::GenericResponse* reply) {
    return call(&Stub::GetFailedAttempts, request, reply);
}

// Must not be read as a login result: with wrong credentials the call can still end OK and return
// true. A caller has to check the RequestStatus before it lets the user in, and the same goes for
// the three methods that follow.
bool UsermanagementServiceClient::AuthenticateUser(const um::UserCredentials& request, status::RequestStatus* reply) {
    return call(&Stub::AuthenticateUser, request, reply);
}

bool UsermanagementServiceClient::AuthenticateUserAndLoginAuthLogs(const um::UserCredentials& request, status::RequestStatus* reply) {
    return call(&Stub::AuthenticateUserAndLoginAuthLogs, request, reply);
}

bool UsermanagementServiceClient::AuthenticateApprover(const um::ApproverCredentials& request, status::RequestStatus* reply) {
    return call(&Stub::AuthenticateApprover, request, reply);
}

bool UsermanagementServiceClient::AuthenticateUserAndLogoutAuthLogs(const um::UserCredentials& request, status::RequestStatus* reply) {
    return call(&Stub::AuthenticateUserAndLogoutAuthLogs, request, reply);
}

// The request is a GenericRequest, so the compiler does not check which payload it holds;
// ResetUserPassword takes the same type.
bool UsermanagementServiceClient::ChangePassword(const common::GenericRequest& request, status::RequestStatus* reply) {
    return call(&Stub::ChangePassword, request, reply);
}

bool UsermanagementServiceClient::ResetUserPassword(const common::GenericRequest& request, status::RequestStatus* reply) {
    return call(&Stub::ResetUserPassword, request, reply);
}

namespace {

// Permission id to display name, from the hierarchy; a later group wins.
std::map<std::string, std::string> permissionNames(const um::PermissionGroupList& groups) {
    std::map<std::string, std::string> names;
    // Entries without a permission or with an empty uuid are skipped. If p1 is called Edit in the
    // first group and Modify in the second, the map ends with Modify; an empty later name replaces
    // an earlier one as well.
    for (const auto& group : groups.permission_groups())
        for (const auto& entry : group.permissions())
            if (entry.has_permission() && !entry.permission().uuid().empty())
                names[entry.permission().uuid()] = entry.permission().name();
    return names;
}

}  // namespace

// Makes two remote calls and takes no lock itself, because each call locks the non-recursive mutex
// on its own. Another thread's call can thus run between them. The granted permissions are
// required, the hierarchy just improves the names.
std::vector<std::string> UsermanagementServiceClient::GetUserPermissionNames(const std::string& userUuid) {
    common::UniqueID id;
    id.set_uuid(userUuid);
    common::GenericResponse granted;
    // Three things have to hold in turn: the call went through, the service reports success, and
    // there is data to unpack. If one fails the list is empty, which to the caller looks the same
    // as a user without permissions; the log line tells them apart.
    if (!GetAllPermisionsOfASpecificUser(id, &granted) || !granted.status().successfull() || !granted.has_data()) {
        logging::logWarning() << "GetUserPermissionNames: GetAllPermisionsOfASpecificUser failed for uuid=" << userUuid;
        return {};
    }
    um::PermissionList permissions;
    // Fails when the packed message is of another type or cannot be parsed.
    if (!granted.data().UnpackTo(&permissions)) {
        logging::logWarning() << "GetUserPermissionNames: could not unpack PermissionList for uuid=" << userUuid;
        return {};
    }
    common::GenericResponse hierarchy;
    um::PermissionGroupList groups;
    // A missing hierarchy is no error: groups then stays empty and the names come from the
    // permissions themselves. If unpacking fails, Clear() drops whatever a broken parse may have
    // left behind.
    if (GetPermissionHierarchy(&hierarchy) && hierarchy.status().successfull() && hierarchy.has_data() &&
        !hierarchy.data().UnpackTo(&groups))
        groups.Clear();
    const auto names = permissionNames(groups);
    std::vector<std::string> result;
    // Keeps the order of the granted list, with one result per permission and duplicates left in.
    for (const auto& permission : permissions.permissions()) {
        const auto it = names.find(permission.uuid());
        // Tries the hierarchy's name, then the permission's own name, then its uuid. Say the
        // hierarchy has only u1 as Read data, and the user is granted u1 named Read, u2 without a
        // name and u3 named Export: the result is Read data, u2, Export.
        if (it != names.end() && !it->second.empty()) result.push_back(it->second);
        else result.push_back(permission.name().empty() ? permission.uuid() : permission.name());
    }
    return result;
}

}  // namespace korvane::gRPC
