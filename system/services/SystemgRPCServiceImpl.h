/*
 * Answers a version request with a fixed string and an OK status, using no manager and keeping no
 * state between calls.
 */
#pragma once

#include "korvane_core_system_version.grpc.pb.h"

// The version of the system service's interface.
class SystemgRPCServiceImpl final : public grpc::korvane::system::SystemBase::Service {
public:
    ::grpc::Status GetVersion(::grpc::ServerContext*, const google::protobuf::Empty*,
                              proto::korvane::system::VersionInfo* reply) override {
        reply->set_version("0.0.2");
        return ::grpc::Status::OK;
    }
};
