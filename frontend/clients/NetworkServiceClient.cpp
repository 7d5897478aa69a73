/*
 * Reads, writes and resets the network settings through blocking calls that share one mutex. The
 * local spec function gives all three the same silent reporting, so the returned bool is the
 * caller's sign that a call failed.
 */
#include "frontend/clients/NetworkServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using google::protobuf::Empty;
using korvane::utils::grpc::call;
using korvane::utils::grpc::CallSpec;
using Context = grpc::ClientContext;

namespace {
// Starts from a default CallSpec and changes two fields, leaving the rest at their defaults.
// Unchecked asks for no test of the response pointer, so callers must pass a valid one.
CallSpec spec(std::string_view rpc) {
    CallSpec silent;
    silent.nullResponse = korvane::utils::grpc::NullResponse::Unchecked;
    silent.status = korvane::utils::grpc::StatusReport::Silent;
    return operationSpec<NetworkServiceClient::Service>(rpc, silent);
}
}  // namespace

NetworkServiceClient::NetworkServiceClient() : NetworkServiceClient(korvane::utils::grpc::backendTarget()) {}
NetworkServiceClient::NetworkServiceClient(std::string_view target) : BaseGrpcClient(target) {}
NetworkServiceClient::NetworkServiceClient(std::shared_ptr<grpc::Channel> channel) : BaseGrpcClient(std::move(channel)) {}

bool NetworkServiceClient::GetNetworkSettings(appsettings::NetworkSettingsResponse* response) {
    return call(mutex, spec("GetNetworkSettings"), response,
                [&](Context* c) { return stub->GetNetworkSettings(c, Empty(), response); });
}

bool NetworkServiceClient::SetNetworkSettings(const appsettings::NetworkSettings& request,
                                              status::RequestStatus* response) {
    return call(mutex, spec("SetNetworkSettings"), response,
                [&](Context* c) { return stub->SetNetworkSettings(c, request, response); });
}

// Sends no settings and gets back a RequestStatus, so a caller that wants to show the values now
// in force has to follow with GetNetworkSettings.
bool NetworkServiceClient::SetNetworkSettingsToDefault(status::RequestStatus* response) {
    return call(mutex, spec("SetNetworkSettingsToDefault"), response,
                [&](Context* c) { return stub->SetNetworkSettingsToDefault(c, Empty(), response); });
}
