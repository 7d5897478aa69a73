/*
 * Declares two gRPC services that the tests register with a host. Each class joins a generated
 * service, whose virtual methods it overrides, with BaseGrpcService, whose serve and forward wrap
 * the handler bodies. The unnamed ServerContext parameters show that no handler looks at call
 * metadata or deadlines.
 */
#pragma once

#include "korvane_host_test_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

// Handlers written as every service writes them: one serve call each.
class FirstTestServiceImpl final : public grpc::korvane::hosttest::FirstTestService::Service,
                                   public korvane::utils::grpc::BaseGrpcService {
public:
    FirstTestServiceImpl() : BaseGrpcService(true) {}

    ::grpc::Status LogIn(::grpc::ServerContext*, const grpc::korvane::hosttest::Login* request,
                         grpc::korvane::hosttest::LoginReply* response) override;
    ::grpc::Status Check(::grpc::ServerContext*, const grpc::korvane::hosttest::Login* request,
                         proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status Echo(::grpc::ServerContext*, const grpc::korvane::hosttest::Login* request,
                        grpc::korvane::hosttest::Bare* response) override;
    // Written as the services whose handlers catch nothing.
    ::grpc::Status Forward(::grpc::ServerContext*, const grpc::korvane::hosttest::Login* request,
                           grpc::korvane::hosttest::LoginReply* response) override;
};

// A second service beside the first lets the tests check the order of registration and that a host
// serves more than one. Ping has no failure case: it returns the request's text unchanged.
class SecondTestServiceImpl final : public grpc::korvane::hosttest::SecondTestService::Service,
                                    public korvane::utils::grpc::BaseGrpcService {
public:
    SecondTestServiceImpl() : BaseGrpcService(true) {}

    ::grpc::Status Ping(::grpc::ServerContext*, const grpc::korvane::hosttest::Bare* request,
                        grpc::korvane::hosttest::Bare* response) override;
};
