#pragma once

// A stand-in of the backend's API access service that accepts every secret and every access at
// once, for the gateway's benchmarks.
#include "korvane_apiaccess_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <memory>
#include <string>

namespace korvane::bench {

inline const std::string BENCH_ACCESS_ID = "bench-access";

class InstantApiAccess final : public ::grpc::korvane::apiaccess::ApiAccessService::Service {
public:
    ::grpc::Status ValidateApiAccess(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ValidateApiAccessRequest*,
                                     proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        reply->set_valid(true);
        reply->set_user_uuid("dddddddd-0000-1000-a000-000000000000");
        reply->add_permissions("VEX Sensor Manager API");
        reply->set_access_id(BENCH_ACCESS_ID);
        return ::grpc::Status::OK;
    }
    ::grpc::Status CheckApiAccess(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ApiAccessActionRequest*,
                                  proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        reply->set_valid(true);
        return ::grpc::Status::OK;
    }
};

// The stand-in on a free loopback port.
struct InstantApiAccessServer {
    InstantApiAccessServer() {
        ::grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
    }
    ~InstantApiAccessServer() { server->Shutdown(); }

    InstantApiAccess service;
    int port = 0;
    std::unique_ptr<::grpc::Server> server;
};

}  // namespace korvane::bench
