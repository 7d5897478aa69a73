/*
 * Reads, updates and creates two groups of instrument settings, the miscellaneous ones and those
 * of the active method, through the backend. Each method gives the private call() its operation
 * name, a text for a null response and a lambda with the stub call. From there SettingsClientCall
 * writes the trace line, refuses a null response and runs the lambda under the mutex. As there is
 * no deadline, a service that does not answer holds up later calls on this object too.
 */
#include "clients/TessaroApplicationSettingsServiceClient.h"

#include "utils/grpc/ClientChannel.h"

namespace korvane::clients {

TessaroApplicationSettingsServiceClient::TessaroApplicationSettingsServiceClient(const std::string& target)
    : TessaroApplicationSettingsServiceClient(utils::grpc::makeClientChannel(target)) {}

// The parameter has a name of its own, so channel in the second initialiser means the member,
// which by then holds the pointer. This needs channel to be declared before stub.
TessaroApplicationSettingsServiceClient::TessaroApplicationSettingsServiceClient(std::shared_ptr<grpc::Channel> c)
    : channel(std::move(c)),
      stub(grpc::korvane::tessaro::applicationsettings::TessaroApplicationSettingsManagement::NewStub(channel)) {}

// Drops the stub while the channel is still held.
TessaroApplicationSettingsServiceClient::~TessaroApplicationSettingsServiceClient() { stub.reset(); }

bool TessaroApplicationSettingsServiceClient::GetMiscSettings(MiscSettingsResponse* response) {
    // The operation name is joined to the class name for the log, here
    // TessaroApplicationSettingsServiceClient::GetMiscSettings. Keep it in step with the method,
    // as nothing checks it.
    return call("GetMiscSettings", "gRpcClient: GetMiscSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->GetMiscSettings(context, google::protobuf::Empty(), response);
                });
}

// Differs from CreateMiscSettings in the remote procedure alone; whether settings must already
// exist is for the service to decide and to report in the response.
bool TessaroApplicationSettingsServiceClient::UpdateMiscSettings(const MiscSettings& request, RequestStatus* response) {
    return call("UpdateMiscSettings", "gRpcClient: UpdateMiscSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->UpdateMiscSettings(context, request, response); });
}

bool TessaroApplicationSettingsServiceClient::CreateMiscSettings(const MiscSettings& request, RequestStatus* response) {
    return call("CreateMiscSettings", "gRpcClient: CreateMiscSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->CreateMiscSettings(context, request, response); });
}

bool TessaroApplicationSettingsServiceClient::GetActiveMethodSettings(ActiveMethodSettingsResponse* response) {
    return call("GetActiveMethodSettings", "gRpcClient: GetActiveMethodSettings: arg response pointer is null",
                response, [&](grpc::ClientContext* context) {
                    // The response pointer is used unchecked here, which is sound because a null
                    // one has been refused before the lambda runs.
                    return stub->GetActiveMethodSettings(context, google::protobuf::Empty(), response);
                });
}

bool TessaroApplicationSettingsServiceClient::UpdateActiveMethodSettings(const ActiveMethodSettings& request,
                                                                         RequestStatus* response) {
    return call(
        "UpdateActiveMethodSettings", "gRpcClient: UpdateActiveMethodSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->UpdateActiveMethodSettings(context, request, response); });
}

bool TessaroApplicationSettingsServiceClient::CreateActiveMethodSettings(const ActiveMethodSettings& request,
                                                                         RequestStatus* response) {
    return call(
        "CreateActiveMethodSettings", "gRpcClient: CreateActiveMethodSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->CreateActiveMethodSettings(context, request, response); });
}

}  // namespace korvane::clients
