/*
 * Forwards the factory reset request to the backend as a single blocking call and returns
 * callStub's result unchanged.
 */
#include "frontend/clients/DeviceResetServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using Stub = DeviceResetServiceClient::Service::Stub;

DeviceResetServiceClient::DeviceResetServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
DeviceResetServiceClient::DeviceResetServiceClient(const std::string& target) : BaseGrpcClient(target) {}
DeviceResetServiceClient::DeviceResetServiceClient()
    : DeviceResetServiceClient(korvane::utils::grpc::backendTarget()) {}

bool DeviceResetServiceClient::FactoryReset(const proto::korvane::ds::devicereset::DeviceResetRequest& request,
                                            proto::korvane::ds::devicereset::DeviceResetResponse* response) {
    // Sent without any confirmation step here, so a caller has to settle that before calling; the
    // reply is left for it to read.
    return callStub(mutex, plainSpec<Service>("FactoryReset"), *stub, &Stub::FactoryReset, request, response);
}
