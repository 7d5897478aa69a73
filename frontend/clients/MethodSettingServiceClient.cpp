/*
 * Gives access to the stored method settings through five blocking calls that share one mutex and
 * one stub. Each method builds a traced spec from three strings, then passes it to call with a
 * lambda that runs the matching stub method. The bool is the result of call; what the backend says
 * about the request stays in response for the caller to read.
 */
#include "frontend/clients/MethodSettingServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using google::protobuf::Empty;
using korvane::utils::grpc::call;
using Context = grpc::ClientContext;

namespace {
// Unlike the plain spec of the measurement client, this one takes three strings per call: the RPC
// name, the qualified name of the client method and a third name.
const auto spec = tracedSpec<MethodSettingServiceClient::Service>;
}

MethodSettingServiceClient::MethodSettingServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
MethodSettingServiceClient::MethodSettingServiceClient(const std::string& target) : BaseGrpcClient(target) {}
MethodSettingServiceClient::MethodSettingServiceClient()
    : MethodSettingServiceClient(korvane::utils::grpc::backendTarget()) {}

// The names differ here: the RPC and the stub method are the singular UpdateMethodSetting, while
// this method and its qualified name are plural. The third string matches neither, whereas in the
// other four methods it repeats the RPC name.
bool MethodSettingServiceClient::UpdateMethodSettings(const methodsetting::MethodSetting& request,
                                                      status::RequestStatus* response) {
    return call(mutex,
                spec("UpdateMethodSetting", "MethodSettingServiceClient::UpdateMethodSettings", "RidUridMethodSetting"),
                response, [&](Context* c) { return stub->UpdateMethodSetting(c, request, response); });
}

// The reply is a GenericResponse, not a typed method setting, and it is handed on as received, so
// unpacking is left to the caller.
bool MethodSettingServiceClient::GetASpecificMethodSetting(const common::UniqueID& request,
                                                           common::GenericResponse* response) {
    return call(mutex,
                spec("GetASpecificMethodSetting", "MethodSettingServiceClient::GetASpecificMethodSetting",
                     "GetASpecificMethodSetting"),
                response, [&](Context* c) { return stub->GetASpecificMethodSetting(c, request, response); });
}

bool MethodSettingServiceClient::GetAllMethodSettings(methodsetting::MethodSettingListResponse* response) {
    return call(mutex,
                spec("GetAllMethodSettings", "MethodSettingServiceClient::GetAllMethodSettings", "GetAllMethodSettings"),
                response, [&](Context* c) { return stub->GetAllMethodSettings(c, Empty(), response); });
}

bool MethodSettingServiceClient::CreateMethodSettings(const methodsetting::MethodSetting& request,
                                                      status::RequestStatus* response) {
    return call(mutex,
                spec("CreateMethodSettings", "MethodSettingServiceClient::CreateMethodSettings", "CreateMethodSettings"),
                response, [&](Context* c) { return stub->CreateMethodSettings(c, request, response); });
}

bool MethodSettingServiceClient::DeleteMethodSetting(const common::UniqueID& request, status::RequestStatus* response) {
    return call(mutex,
                spec("DeleteMethodSetting", "MethodSettingServiceClient::DeleteMethodSetting", "DeleteMethodSetting"),
                response, [&](Context* c) { return stub->DeleteMethodSetting(c, request, response); });
}
