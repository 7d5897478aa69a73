#pragma once
// A gRPC server on a free loopback port for one service object: a fake service holds it as its
// last member, so the server starts once the fake is built and shuts down before it goes.
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include "utils/grpc/MessageLimits.h"

#include <chrono>
#include <memory>
#include <string>

namespace korvane::testsupport {

class LoopbackGrpcServer {
public:
    explicit LoopbackGrpcServer(grpc::Service& service) {
        grpc::ServerBuilder builder;
        korvane::utils::grpc::applyMessageLimits(builder);
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
    }
    ~LoopbackGrpcServer() { server->Shutdown(std::chrono::system_clock::now()); }
    LoopbackGrpcServer(const LoopbackGrpcServer&) = delete;
    LoopbackGrpcServer& operator=(const LoopbackGrpcServer&) = delete;

    std::string target() const { return "127.0.0.1:" + std::to_string(port); }

private:
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

}  // namespace korvane::testsupport
