/*
 * Turns each C++ method into one RPC of the API access service through a generated stub. The
 * blocking methods share one pattern: spec builds the logging and deadline settings,
 * utils::grpc::call receives them with the client's mutex and the reply, and a lambda makes the
 * stub call with the context it is given. CheckApiAccessLater goes through callLater instead,
 * without the mutex, and hands its result to a callback.
 */
#include "clients/ApiAccessServiceClient.h"

#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/ClientDeadlines.h"

namespace korvane::clients {

namespace {

using utils::grpc::CallSpec;
using Stub = ApiAccessServiceClient::Service::Stub;
using Context = ::grpc::ClientContext;

// The rpc argument affects just the deadline lookup under the service's full name; the log prefix
// is the same for all RPCs here. The compiler does not compare this string with the stub method in
// the caller's lambda, so the two have to be changed together.
CallSpec spec(std::string_view rpc) {
    CallSpec s;
    s.status = utils::grpc::StatusReport::PrefixedWarning;
    s.prefix = "ApiAccessServiceClient RPC failed: ";
    s.deadline = utils::grpc::callDeadline(ApiAccessServiceClient::Service::service_full_name(), rpc);
    return s;
}

}  // namespace

ApiAccessServiceClient::ApiAccessServiceClient() : ApiAccessServiceClient(utils::grpc::backendTarget()) {}
ApiAccessServiceClient::ApiAccessServiceClient(const std::string& target) : BaseGrpcClient(target) {}
// Takes the shared_ptr over by move; other holders of the same channel keep using it alongside
// this client.
ApiAccessServiceClient::ApiAccessServiceClient(std::shared_ptr<::grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}

bool ApiAccessServiceClient::CreateApiAccess(const proto::korvane::ds::apiaccess::CreateApiAccessRequest& request,
                                             proto::korvane::ds::apiaccess::CreateApiAccessResponse* reply) {
    return utils::grpc::call(mutex, spec("CreateApiAccess"), reply,
                             [&](Context* c) { return stub->CreateApiAccess(c, request, reply); });
}

bool ApiAccessServiceClient::GetApiAccessesForUser(const proto::korvane::ds::common::UniqueID& request,
                                                   proto::korvane::ds::apiaccess::ApiAccessListResponse* reply) {
    return utils::grpc::call(mutex, spec("GetApiAccessesForUser"), reply,
                             [&](Context* c) { return stub->GetApiAccessesForUser(c, request, reply); });
}

bool ApiAccessServiceClient::GetApiAccessInfo(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                                              proto::korvane::ds::apiaccess::ApiAccessInfoResponse* reply) {
    return utils::grpc::call(mutex, spec("GetApiAccessInfo"), reply,
                             [&](Context* c) { return stub->GetApiAccessInfo(c, request, reply); });
}

bool ApiAccessServiceClient::RevokeApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                                             proto::korvane::ds::apiaccess::RevokeApiAccessResponse* reply) {
    return utils::grpc::call(mutex, spec("RevokeApiAccess"), reply,
                             [&](Context* c) { return stub->RevokeApiAccess(c, request, reply); });
}

bool ApiAccessServiceClient::ValidateApiAccess(const proto::korvane::ds::apiaccess::ValidateApiAccessRequest& request,
                                               proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply) {
    return utils::grpc::call(mutex, spec("ValidateApiAccess"), reply,
                             [&](Context* c) { return stub->ValidateApiAccess(c, request, reply); });
}

bool ApiAccessServiceClient::CheckApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                                            proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply) {
    return utils::grpc::call(mutex, spec("CheckApiAccess"), reply,
                             [&](Context* c) { return stub->CheckApiAccess(c, request, reply); });
}

void ApiAccessServiceClient::CheckApiAccessLater(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                                                 CheckDone done) {
    // Gives the same RPC name as the blocking form, so both look up the same deadline. The stub
    // works on the message and reply pointers passed in by callLater, not on the request
    // reference: gRPC's callback API needs both to live until the call completes, which can be
    // after this method has returned.
    utils::grpc::callLater(spec("CheckApiAccess"), request,
                           [this](Context* c, const auto* message, auto* reply, std::function<void(::grpc::Status)> onStatus) {
                               // The stub is reached through the captured this, so the client must
                               // still exist when the lambda runs.
                               stub->async()->CheckApiAccess(c, message, reply, std::move(onStatus));
                           },
                           std::move(done));
}

}  // namespace korvane::clients
