/*
 * Declares the gRPC face of the network settings by joining the generated service base with the
 * shared BaseGrpcService. A refused change shows in the response's own status, so callers have to
 * look there as well as at the gRPC status.
 */
#pragma once

#include <memory>

#include "korvane_network_service.grpc.pb.h"
#include "network/NetworkManager.h"
#include "utils/grpc/BaseGrpcService.h"

// The network settings over gRPC; each handler hands its call to the manager.
class NetworkServiceImpl final : public grpc::korvane::network::NetworkService::Service,
                                 public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::network::NetworkManager;

    NetworkServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads);

    ::grpc::Status GetNetworkSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      Manager::NetworkSettingsResponse* response) override;
    ::grpc::Status SetNetworkSettings(::grpc::ServerContext*, const Manager::NetworkSettings* request,
                                      Manager::RequestStatus* response) override;
    ::grpc::Status SetNetworkSettingsToDefault(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               Manager::RequestStatus* response) override;

private:
    // Dereferenced by the handlers without a check, so it must not be null. Shared, so the creator
    // can go on calling the same manager directly.
    std::shared_ptr<Manager> manager;
};
