/*
 * Serves the user, role, policy, permission and password calls over gRPC, as one synchronous
 * service object. A call arrives through the generated base class, which dispatches to the
 * override here; the override gets a read-only request, fills the response it is handed and
 * returns a grpc Status. The reply type follows the kind of call: lists of users, roles, policies
 * and versions give a UniqueIDListResponse, other reads a GenericResponse, creates and updates a
 * CreateUpateResponse, and checks, log-ins, deletions and password changes a RequestStatus. The
 * methods share one manager, and gRPC may run several of them at once on different threads.
 */
#pragma once

#include "korvane_usermanagement_service.grpc.pb.h"
#include "usermanagement/UsermanagementManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

namespace korvane::gRPC {

// The gRPC face of the user management: each method hands its request to the manager
// operation of the same name (see MethodSettingManagementServiceImpl for the pattern).
class UsermanagementServiceImpl final : public ::grpc::korvane::usermanagement::UserManagementService::Service,
                                        public korvane::utils::grpc::BaseGrpcService {
public:
    // The manager comes in by value as a shared_ptr, so the caller may keep its own reference or
    // move it in. logPayloads has no field in this class. The method names and message types below
    // must match the generated base letter for letter, unusual spellings such as
    // GetASpeceficPolicy, GetAllPermisionsOfASpecificUser and CreateUpateResponse included: with
    // override, a spelling changed here alone stops the build. A call defined in the proto but not
    // overridden would be answered UNIMPLEMENTED by the generated base. The leading :: matters
    // because the generated grpc and proto namespaces contain a korvane of their own.
    UsermanagementServiceImpl(std::shared_ptr<usermanagement::UsermanagementManager> manager, bool logPayloads);

    ::grpc::Status GetAllUsers(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetIdsOfSpecificUserByUserName(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAllVersionsOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status CreateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::User* request,
                          ::proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status UpdateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::User* request,
                          ::proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status DeleteUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetAllRoles(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAllVersionsOfASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfASpecificRole(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status CreateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                          ::proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status UpdateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                          ::proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status DeactivateRole(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Role* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetAllPolicies(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpeceficPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAllVersionsOfASpecificPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::UniqueIDListResponse* response) override;
    ::grpc::Status GetASpecificVersionOfASpecificPolicy(::grpc::ServerContext*, const ::proto::korvane::ds::common::ItemVersionUuidPair* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status UpdatePolicy(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::Policy* request,
                          ::proto::korvane::ds::common::CreateUpateResponse* response) override;
    ::grpc::Status GetRegistrationRulesPolicy(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetLocalPasswordRules(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAllPermissions(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetPermissionHierarchy(::grpc::ServerContext*, const google::protobuf::Empty* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAllPermisionsOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status GetAuthHistoryOfASpecificUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status IsPasswordStillValid(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status IsPasswordUniqueInPasswordChangeHistoryLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentialsMatchRequest* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetLastSuccessfulLoginTimeOfUser(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status AuthenticateUser(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status AuthenticateUserAndLoginAuthLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status AuthenticateApprover(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::ApproverCredentials* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status AuthenticateUserAndLogoutAuthLogs(::grpc::ServerContext*, const ::proto::korvane::ds::usermanagement::UserCredentials* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetFailedAttempts(::grpc::ServerContext*, const ::proto::korvane::ds::common::UniqueID* request,
                          ::proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status ChangePassword(::grpc::ServerContext*, const ::proto::korvane::ds::common::GenericRequest* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status ResetUserPassword(::grpc::ServerContext*, const ::proto::korvane::ds::common::GenericRequest* request,
                          ::proto::korvane::ds::status::RequestStatus* response) override;

private:
    // Shared ownership keeps the manager alive for as long as this service object exists, even
    // when the code that built both has dropped its reference. It is the one field declared here,
    // so the class itself keeps no state from one call to the next. Calls may overlap on gRPC's
    // threads, so anything added beside it would need its own protection against concurrent use.
    std::shared_ptr<usermanagement::UsermanagementManager> manager;
};

}  // namespace korvane::gRPC
