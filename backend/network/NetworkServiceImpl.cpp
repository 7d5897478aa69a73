/*
 * Passes gRPC calls on to the network manager. Each handler wraps its manager call in a lambda and
 * gives it to serve together with the request and response, and returns the status serve yields.
 * The manager writes its outcome into the response.
 */
#include "network/NetworkServiceImpl.h"

NetworkServiceImpl::NetworkServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

::grpc::Status NetworkServiceImpl::GetNetworkSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                      Manager::NetworkSettingsResponse* response) {
    // The lambda captures by reference, so it must not run after this handler has returned.
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->GetNetworkSettings(response); });
}

::grpc::Status NetworkServiceImpl::SetNetworkSettings(::grpc::ServerContext*, const Manager::NetworkSettings* request,
                                                      Manager::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->SetNetworkSettings(*request, response); });
}

::grpc::Status NetworkServiceImpl::SetNetworkSettingsToDefault(::grpc::ServerContext*,
                                                               const google::protobuf::Empty* request,
                                                               Manager::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->SetNetworkSettingsToDefault(response); });
}
