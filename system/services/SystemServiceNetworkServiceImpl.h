/*
 * Passes the wired network's settings between gRPC clients and the NetworkManager. Both handlers
 * hand their work as a lambda to serve of the base class, and the manager fills the reply.
 */
#pragma once

#include "network/NetworkManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_network.grpc.pb.h"

#include <memory>

// The wired network's settings.
class SystemServiceNetworkServiceImpl final : public grpc::korvane::systemservice::network::SystemServiceNetwork::Service,
                                              public korvane::utils::grpc::BaseGrpcService {
public:
    // Keeps a share of the manager for the life of the service; the base class gets the logging
    // choice.
    SystemServiceNetworkServiceImpl(std::shared_ptr<korvane::system::service::NetworkManager> manager, bool logPayloads)
        : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

    ::grpc::Status GetNetworkSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) override {
        // __PRETTY_FUNCTION__ must stand here and not inside the lambda, where it would name the
        // lambda instead of the handler.
        return serve(__PRETTY_FUNCTION__, request, reply, [&] { manager->GetNetworkSettings(reply); });
    }
    ::grpc::Status SetNetworkSettings(::grpc::ServerContext*, const proto::korvane::ds::appsettings::NetworkSettings* request,
                                      proto::korvane::ds::status::RequestStatus* reply) override {
        // The lambda borrows request and reply by reference, so it is valid only until this
        // handler returns.
        return serve(__PRETTY_FUNCTION__, request, reply, [&] { manager->SetNetworkSettings(*request, reply); });
    }

private:
    // Used by both handlers, possibly from several gRPC threads at once, with no lock here.
    std::shared_ptr<korvane::system::service::NetworkManager> manager;
};
