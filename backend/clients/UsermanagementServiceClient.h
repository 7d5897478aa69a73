#pragma once

#include "clients/IUsermanagementServiceClient.h"
#include "clients/SettingsClientCall.h"
#include "korvane_usermanagement_service.grpc.pb.h"

#include <grpcpp/channel.h>

#include <memory>
#include <mutex>

namespace korvane::gRPC {

// Blocking client of the backend's user-management service; calls are serialised.
class UsermanagementServiceClient final : public clients::IUsermanagementServiceClient {
public:
    explicit UsermanagementServiceClient(const std::string& target = clients::BACKEND_TARGET);

    bool GetASpecificUser(const proto::korvane::ds::common::UniqueID& request,
                          proto::korvane::ds::common::GenericResponse* reply) override;
    std::vector<std::string> GetUserPermissionNames(const std::string& userUuid) override;

private:
    template <class Rpc>
    bool call(const char* operation, proto::korvane::ds::common::GenericResponse* reply, Rpc rpc) {
        return clients::SettingsClientCall{mutex, "UsermanagementServiceClient"}.run(
            operation, "UsermanagementServiceClient: reply pointer is null", reply, rpc, clients::NO_DEADLINE);
    }

    std::mutex mutex;
    std::unique_ptr<grpc::korvane::usermanagement::UserManagementService::Stub> stub;
};

}  // namespace korvane::gRPC
