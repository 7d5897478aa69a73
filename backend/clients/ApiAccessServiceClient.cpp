#include "clients/ApiAccessServiceClient.h"

#include "utils/grpc/ClientChannel.h"
#include "logging/Logger.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

namespace korvane::clients {

ApiAccessServiceClient::ApiAccessServiceClient() : ApiAccessServiceClient(utils::grpc::backendTarget()) {}

ApiAccessServiceClient::ApiAccessServiceClient(const std::string& target)
    : stub(::grpc::korvane::apiaccess::ApiAccessService::NewStub(
          ::grpc::CreateChannel(target, ::grpc::InsecureChannelCredentials()))) {}

bool ApiAccessServiceClient::ValidateApiAccess(const proto::korvane::ds::apiaccess::ValidateApiAccessRequest& request,
                                               proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply) {
    if (!reply) return false;
    std::lock_guard<std::mutex> lock(mutex);
    ::grpc::ClientContext context;
    const ::grpc::Status status = stub->ValidateApiAccess(&context, request, reply);
    if (status.ok()) return true;
    logging::logWarning() << "ApiAccessServiceClient RPC failed: " << status.error_code() << ": "
                          << status.error_message();
    return false;
}

}  // namespace korvane::clients
