#pragma once

#include "clients/IUsermanagementServiceClient.h"
#include "korvane_usermanagement_service.grpc.pb.h"

#include <grpcpp/channel.h>

#include <memory>
#include <mutex>

namespace korvane::gRPC {

// Blocking client of the backend's user-management service. Calls are serialised, have no
// deadline, log nothing and keep their transport status for GetLastStatus.
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class UsermanagementServiceClient final : public clients::IUsermanagementServiceClient {
public:
    UsermanagementServiceClient();
    explicit UsermanagementServiceClient(const std::string& target);
    explicit UsermanagementServiceClient(std::shared_ptr<::grpc::Channel> channel);

    bool GetAllUsers(proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetIdsOfSpecificUserByUserName(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAllVersionsOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpecificVersionOfASpecificUser(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool CreateUser(const proto::korvane::ds::usermanagement::User& request, proto::korvane::ds::common::CreateUpateResponse* reply) override;
    bool UpdateUser(const proto::korvane::ds::usermanagement::User& request, proto::korvane::ds::common::CreateUpateResponse* reply) override;
    bool DeleteUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool GetAllRoles(proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpecificRole(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAllVersionsOfASpecificRole(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpecificVersionOfASpecificRole(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool CreateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::common::CreateUpateResponse* reply) override;
    bool UpdateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::common::CreateUpateResponse* reply) override;
    bool DeactivateRole(const proto::korvane::ds::usermanagement::Role& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool GetAllPolicies(proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpeceficPolicy(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAllVersionsOfASpecificPolicy(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* reply) override;
    bool GetASpecificVersionOfASpecificPolicy(const proto::korvane::ds::common::ItemVersionUuidPair& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool UpdatePolicy(const proto::korvane::ds::usermanagement::Policy& request, proto::korvane::ds::common::CreateUpateResponse* reply) override;
    bool GetRegistrationRulesPolicy(proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetLocalPasswordRules(proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAllPermissions(proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetPermissionHierarchy(proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAllPermisionsOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetAuthHistoryOfASpecificUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool IsPasswordStillValid(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool IsPasswordUniqueInPasswordChangeHistoryLogs(const proto::korvane::ds::usermanagement::UserCredentialsMatchRequest& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool GetLastSuccessfulLoginTimeOfUser(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool GetFailedAttempts(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* reply) override;
    bool AuthenticateUser(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool AuthenticateUserAndLoginAuthLogs(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool AuthenticateApprover(const proto::korvane::ds::usermanagement::ApproverCredentials& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool AuthenticateUserAndLogoutAuthLogs(const proto::korvane::ds::usermanagement::UserCredentials& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool ChangePassword(const proto::korvane::ds::common::GenericRequest& request, proto::korvane::ds::status::RequestStatus* reply) override;
    bool ResetUserPassword(const proto::korvane::ds::common::GenericRequest& request, proto::korvane::ds::status::RequestStatus* reply) override;

    ::grpc::Status GetLastStatus() override;
    std::vector<std::string> GetUserPermissionNames(const std::string& userUuid) override;

private:
    using Stub = ::grpc::korvane::usermanagement::UserManagementService::Stub;

    template <class Request, class Reply>
    bool call(::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Reply*), const Request& request,
              Reply* reply);

    std::mutex mutex;
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<Stub> stub;
    ::grpc::Status lastStatus;
};

}  // namespace korvane::gRPC
