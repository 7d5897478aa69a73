/*
 * Declares the gRPC handlers for power-off and reboot, which take an empty request and report
 * through a RequestStatus. The PowerManager given at construction does the work.
 */
#pragma once

#include "services/PowerManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_power.grpc.pb.h"

#include <memory>

// Power-off and reboot.
class SystemServicePowerServiceImpl final : public grpc::korvane::systemservice::power::SystemServicePower::Service, public korvane::utils::grpc::BaseGrpcService {
public:
    // The manager is moved into the member, and logPayloads is passed on to the base class.
    SystemServicePowerServiceImpl(std::shared_ptr<korvane::system::service::PowerManager> manager, bool logPayloads)
        : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

    ::grpc::Status PowerOff(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status HotReboot(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) override;

private:
    // Held for the life of the service, as both handlers call through it.
    std::shared_ptr<korvane::system::service::PowerManager> manager;
};
