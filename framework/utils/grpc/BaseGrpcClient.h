#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <string>
#include <string_view>

#include "ClientChannel.h"

namespace korvane::utils::grpc {

// Channel and stub of a client of Service; the client adds its mutex and operations.
template <class Service>
class BaseGrpcClient {
public:
    explicit BaseGrpcClient(std::string_view target) : BaseGrpcClient(makeClientChannel(std::string(target))) {}
    explicit BaseGrpcClient(std::shared_ptr<::grpc::Channel> channel)
        : channel(std::move(channel)), stub(Service::NewStub(this->channel)) {}
    ~BaseGrpcClient() { stub.reset(); }

    BaseGrpcClient(const BaseGrpcClient&) = delete;
    BaseGrpcClient& operator=(const BaseGrpcClient&) = delete;

protected:
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<typename Service::Stub> stub;
};

}  // namespace korvane::utils::grpc
