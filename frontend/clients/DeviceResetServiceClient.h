#pragma once

#include <mutex>
#include <string>

#include "korvane_devicereset_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

class IDeviceResetServiceClient {
public:
    virtual ~IDeviceResetServiceClient() = default;
    virtual bool FactoryReset(const proto::korvane::ds::devicereset::DeviceResetRequest& request,
                              proto::korvane::ds::devicereset::DeviceResetResponse* response) = 0;
};

// The touch interface's client of the backend's device reset.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class DeviceResetServiceClient final
    : public IDeviceResetServiceClient,
      private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::devicereset::DeviceResetService> {
public:
    using Service = grpc::korvane::devicereset::DeviceResetService;

    explicit DeviceResetServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit DeviceResetServiceClient(const std::string& target);
    DeviceResetServiceClient();

    bool FactoryReset(const proto::korvane::ds::devicereset::DeviceResetRequest& request,
                      proto::korvane::ds::devicereset::DeviceResetResponse* response) override;

private:
    std::mutex mutex;
};
