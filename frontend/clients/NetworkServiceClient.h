#pragma once

#include <mutex>
#include <string_view>

#include "korvane_network_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

class INetworkServiceClient {
public:
    virtual ~INetworkServiceClient() = default;
    virtual bool GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* response) = 0;
    virtual bool SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                                    proto::korvane::ds::status::RequestStatus* response) = 0;
    virtual bool SetNetworkSettingsToDefault(proto::korvane::ds::status::RequestStatus* response) = 0;
};

// The touch interface's client of the instrument's network settings; failures are silent.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class NetworkServiceClient final : public korvane::utils::grpc::BaseGrpcClient<grpc::korvane::network::NetworkService>,
                                   public INetworkServiceClient {
public:
    using Service = grpc::korvane::network::NetworkService;

    NetworkServiceClient();
    explicit NetworkServiceClient(std::string_view target);
    explicit NetworkServiceClient(std::shared_ptr<grpc::Channel> channel);

    bool GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* response) override;
    bool SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                            proto::korvane::ds::status::RequestStatus* response) override;
    bool SetNetworkSettingsToDefault(proto::korvane::ds::status::RequestStatus* response) override;

private:
    std::mutex mutex;
};
