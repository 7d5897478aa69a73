// korvane-grpc-services ADDRESS: the services a gRPC server offers, one a line, asked through
// server reflection; exit 1 when the server does not answer.
#include "ReflectionClient.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <chrono>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvane-grpc-services ADDRESS (for example localhost:50051)\n";
        return 2;
    }
    auto channel = grpc::CreateChannel(argv[1], grpc::InsecureChannelCredentials());
    if (!channel->WaitForConnected(std::chrono::system_clock::now() + std::chrono::seconds(5))) {
        std::cerr << "korvane-grpc-services: nothing answers on " << argv[1] << "\n";
        return 1;
    }
    for (const auto& name : listServicesByReflection(channel)) std::cout << name << "\n";
    return 0;
}
