/*
 * Exposes the user-management operations as gRPC handlers, each of which hands its request and
 * reply to the manager's operation of the same name. No handler decides anything itself: it wraps
 * the manager call in a lambda and returns the gRPC status that forward gives back. The manager's
 * operations return void and answer inside the reply message, so a refused log-in or a failed
 * look-up is reported there. The handlers take no lock and share only the manager pointer; calls
 * that arrive together are put in order by the manager's own mutex.
 */
#include "usermanagement/UsermanagementServiceImpl.h"

namespace korvane::gRPC {

// The pointer arrives by value and is moved into the member, so the service shares ownership of
// the manager for as long as it holds it. It must not be null, because each handler dereferences
// it. The payload flag goes straight to the base class and is not read in these handlers.
UsermanagementServiceImpl::UsermanagementServiceImpl(std::shared_ptr<usermanagement::UsermanagementManager> m,
                                                     bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

::grpc::Status UsermanagementServiceImpl::GetAllUsers(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    // The lambda captures the parameters by reference and also uses this, so it is valid only
    // while the handler runs. It has to finish before forward returns: kept for later or run on
    // another thread, it would use dead variables, and gRPC sends the reply once the handler has
    // returned. The Empty request is passed on only because the manager's signature asks for it.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllUsers(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // __PRETTY_FUNCTION__ expands to the signature of the function it stands in, so each handler
    // must write it out itself to tell forward which call is being served. Moved into a common
    // helper it would name the helper, and inside the lambda it would name the lambda's call
    // operator. It is a GCC and Clang extension, not standard C++.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpecificUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetIdsOfSpecificUserByUserName(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // The look-up by name takes a UserCredentials message, the same type as the log-ins, where the
    // look-ups by identifier take a UniqueID.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetIdsOfSpecificUserByUserName(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllVersionsOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllVersionsOfASpecificUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpecificVersionOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // One version is addressed by a pair of item and version identifiers, so the request type
    // differs from the UniqueID that is enough for the whole item or its list of versions.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpecificVersionOfASpecificUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::CreateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::User* request,
                                                      ::proto::korvane::ds::common::CreateUpateResponse* response) {
    // CreateUpateResponse is spelled this way in the generated message type; correcting it here
    // alone would not compile. The create and update handlers for users, roles and policies use it
    // as their reply.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->CreateUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::UpdateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::User* request,
                                                      ::proto::korvane::ds::common::CreateUpateResponse* response) {
    // This is the public UpdateUser with a capital U. The manager's private updateUser differs
    // only in that letter, but leaves out the acting-user check and expects credentials already
    // hashed, so it is no substitute for this call.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->UpdateUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::DeleteUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // The reply is a bare RequestStatus: unlike creation and update, a deletion has no other reply
    // message around its outcome.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->DeleteUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllRoles(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllRoles(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpecificRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllVersionsOfASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    // The user, role and policy forms of this call share one signature. Calling the manager's user
    // form here by mistake would still compile, so the match between handler name and manager call
    // has to be checked by eye.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllVersionsOfASpecificRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpecificVersionOfASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpecificVersionOfASpecificRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::CreateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                                                      ::proto::korvane::ds::common::CreateUpateResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->CreateRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::UpdateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                                                      ::proto::korvane::ds::common::CreateUpateResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->UpdateRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::DeactivateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Takes a whole Role message, whereas DeleteUser takes only a UniqueID, so the two calls
    // cannot be built from the same request.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->DeactivateRole(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllPolicies(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllPolicies(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpeceficPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // The spelling of GetASpeceficPolicy is part of the interface: gRPC puts the method name in
    // the path of the call, so renaming it on the server alone would leave existing clients with
    // an unimplemented method.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpeceficPolicy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllVersionsOfASpecificPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::UniqueIDListResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllVersionsOfASpecificPolicy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetASpecificVersionOfASpecificPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetASpecificVersionOfASpecificPolicy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::UpdatePolicy(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Policy* request,
                                                      ::proto::korvane::ds::common::CreateUpateResponse* response) {
    // Policies can be read and updated through this service, but it has no handler that creates or
    // deactivates one, as there is for roles.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->UpdatePolicy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetRegistrationRulesPolicy(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // The request is Empty, so the client names no policy; which one is meant follows from the
    // method alone. GetLocalPasswordRules works the same way.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetRegistrationRulesPolicy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetLocalPasswordRules(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetLocalPasswordRules(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllPermissions(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllPermissions(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetPermissionHierarchy(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // Shares its request and reply types with GetAllPermissions, so only the method called on the
    // manager tells the two apart.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetPermissionHierarchy(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAllPermisionsOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    // As with the policy look-up, the spelling in the method name is what clients send and has to
    // match on both sides.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllPermisionsOfASpecificUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetAuthHistoryOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAuthHistoryOfASpecificUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::IsPasswordStillValid(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // The manager call returns void, so the answer to this yes-or-no question can reach the client
    // only through the RequestStatus. A caller has to read that message and not just the gRPC
    // status.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->IsPasswordStillValid(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::IsPasswordUniqueInPasswordChangeHistoryLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentialsMatchRequest* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Has its own request type, UserCredentialsMatchRequest, so a plain UserCredentials message
    // from a log-in cannot be passed here.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->IsPasswordUniqueInPasswordChangeHistoryLogs(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetLastSuccessfulLoginTimeOfUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetLastSuccessfulLoginTimeOfUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::AuthenticateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // A wrong password is an ordinary return from the manager, not an exception for this handler
    // to deal with. Lock-out state lives behind the manager, so the log-in handlers add up: with a
    // limit of 3, three counted wrong passwords block the user even if each came through a
    // different one of them.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->AuthenticateUser(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::AuthenticateUserAndLoginAuthLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Same types as AuthenticateUser and AuthenticateUserAndLogoutAuthLogs, so the compiler would
    // accept any of the three manager calls in this place.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->AuthenticateUserAndLoginAuthLogs(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::AuthenticateApprover(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::ApproverCredentials* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Uses ApproverCredentials because an approval is judged on more than a name and password. The
    // manager runs those checks and writes the trail, so the handler must make this call once per
    // request: a repeated call with a wrong password could count as a further failure.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->AuthenticateApprover(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::AuthenticateUserAndLogoutAuthLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Takes full UserCredentials just as the log-ins do, so a wrong password sent here can also
    // count toward the lock-out.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->AuthenticateUserAndLogoutAuthLogs(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::GetFailedAttempts(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                                                      ::proto::korvane::ds::common::GenericResponse* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetFailedAttempts(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::ChangePassword(::grpc::ServerContext*, const ::proto::korvane::ds::common::GenericRequest* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // GenericRequest is passed on unopened, so it is up to the manager to find out whether the
    // content suits a password change; the type alone does not show it.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->ChangePassword(*request, response); });
}

::grpc::Status UsermanagementServiceImpl::ResetUserPassword(::grpc::ServerContext*, const ::proto::korvane::ds::common::GenericRequest* request,
                                                      ::proto::korvane::ds::status::RequestStatus* response) {
    // Request and reply types are identical to those of ChangePassword. Swapping the two manager
    // calls would compile without a warning, yet run the other operation.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->ResetUserPassword(*request, response); });
}

}  // namespace korvane::gRPC
