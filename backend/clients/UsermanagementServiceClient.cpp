#include "clients/UsermanagementServiceClient.h"

#include "korvane_datastructures_usermanagement_ng.pb.h"
#include "logging/Logger.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <map>

namespace korvane::gRPC {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

UsermanagementServiceClient::UsermanagementServiceClient(const std::string& target)
    : stub(grpc::korvane::usermanagement::UserManagementService::NewStub(
          ::grpc::CreateChannel(target, ::grpc::InsecureChannelCredentials()))) {}

bool UsermanagementServiceClient::GetASpecificUser(const common::UniqueID& request, common::GenericResponse* reply) {
    return call("GetASpecificUser", reply,
                [&](::grpc::ClientContext* context) { return stub->GetASpecificUser(context, request, reply); });
}

std::vector<std::string> UsermanagementServiceClient::GetUserPermissionNames(const std::string& userUuid) {
    common::UniqueID id;
    id.set_uuid(userUuid);
    common::GenericResponse granted;
    um::PermissionList permissions;
    if (!call("GetAllPermisionsOfASpecificUser", &granted,
              [&](::grpc::ClientContext* c) { return stub->GetAllPermisionsOfASpecificUser(c, id, &granted); }) ||
        !granted.status().successfull()) {
        logging::logWarning() << "GetUserPermissionNames: GetAllPermisionsOfASpecificUser failed for uuid=" << userUuid;
        return {};
    }
    if (!granted.data().UnpackTo(&permissions)) {
        logging::logWarning() << "GetUserPermissionNames: could not unpack PermissionList for uuid=" << userUuid;
        return {};
    }
    common::GenericResponse hierarchy;
    um::PermissionGroupList groups;
    if (call("GetPermissionHierarchy", &hierarchy,
             [&](::grpc::ClientContext* c) { return stub->GetPermissionHierarchy(c, {}, &hierarchy); }))
        hierarchy.data().UnpackTo(&groups);
    std::map<std::string, std::string> names;
    for (const auto& group : groups.permission_groups())
        for (const auto& entry : group.permissions()) names[entry.permission().uuid()] = entry.permission().name();
    std::vector<std::string> result;
    for (const auto& permission : permissions.permissions()) {
        const auto it = names.find(permission.uuid());
        if (it != names.end()) result.push_back(it->second);
    }
    return result;
}

}  // namespace korvane::gRPC
