/*
 * Declares the gRPC endpoint for device resets, which leaves the decision on each request to the
 * manager it is given.
 */
#pragma once

#include "devicereset/DeviceResetManager.h"
#include "korvane_devicereset_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

class DeviceResetServiceImpl final : public grpc::korvane::devicereset::DeviceResetService::Service,
                                     public korvane::utils::grpc::BaseGrpcService {
public:
    DeviceResetServiceImpl(std::shared_ptr<korvane::devicereset::DeviceResetManager> manager, bool logPayloads);

    grpc::Status FactoryReset(grpc::ServerContext* context,
                              const proto::korvane::ds::devicereset::DeviceResetRequest* request,
                              proto::korvane::ds::devicereset::DeviceResetResponse* response) override;

private:
    /* Shared ownership keeps the manager alive as long as the service; it must not be null,
       because FactoryReset dereferences it directly. */
    std::shared_ptr<korvane::devicereset::DeviceResetManager> manager;
};
