// korvane-api-access ADDRESS NAME PERMISSION...: makes an API access for the default user through
// the backend at ADDRESS and prints its secret, the one value a client logs in to the gateway with.
// For development runs, where user management is off and the default user acts.
#include "constants/UserManagementDefaults.h"
#include "korvane_apiaccess_service.grpc.pb.h"

#include <grpcpp/client_context.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <chrono>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: korvane-api-access ADDRESS NAME PERMISSION... (for example localhost:50051 lims"
                     " \"VEX Sensor Manager API\")\n";
        return 2;
    }
    auto channel = grpc::CreateChannel(argv[1], grpc::InsecureChannelCredentials());
    if (!channel->WaitForConnected(std::chrono::system_clock::now() + std::chrono::seconds(10))) {
        std::cerr << "korvane-api-access: nothing answers on " << argv[1] << "\n";
        return 1;
    }
    proto::korvane::ds::apiaccess::CreateApiAccessRequest request;
    request.set_user_uuid(korvane::constants::DEFAULT_USER_ID);
    request.set_acting_user_uuid(korvane::constants::DEFAULT_USER_ID);
    request.set_name(argv[2]);
    for (int i = 3; i < argc; ++i) request.add_permissions(argv[i]);
    proto::korvane::ds::apiaccess::CreateApiAccessResponse reply;
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
    const grpc::Status status =
        grpc::korvane::apiaccess::ApiAccessService::NewStub(channel)->CreateApiAccess(&context, request, &reply);
    if (!status.ok()) {
        std::cerr << "korvane-api-access: " << status.error_message() << "\n";
        return 1;
    }
    if (reply.raw_secret().empty()) {
        std::cerr << "korvane-api-access: refused: " << reply.status().DebugString() << "\n";
        return 1;
    }
    std::cout << reply.raw_secret() << std::endl;
    return 0;
}
