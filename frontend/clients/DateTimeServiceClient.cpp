/*
 * Sends the clock and time-server operations to the backend through call, which is given the
 * mutex, the spec, the reply and a lambda that invokes the stub. The reply is passed twice: to
 * call, which can test it for null before anything is sent, and to the stub, which fills it.
 */
#include "frontend/clients/DateTimeServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using google::protobuf::Empty;
using korvane::utils::grpc::call;
using Context = grpc::ClientContext;

namespace {
// A pointer to the plainSpec function for this service, not a finished spec: each spec("...")
// below builds a new one and looks up the deadline for that RPC name.
const auto spec = plainSpec<DateTimeServiceClient::Service>;
}

DateTimeServiceClient::DateTimeServiceClient(std::shared_ptr<grpc::Channel> channel) : BaseGrpcClient(std::move(channel)) {}
DateTimeServiceClient::DateTimeServiceClient(const std::string& target) : BaseGrpcClient(target) {}
DateTimeServiceClient::DateTimeServiceClient() : DateTimeServiceClient(korvane::utils::grpc::backendTarget()) {}

bool DateTimeServiceClient::SetNtpServer(const systemservice::NtpServerName& request, status::RequestStatus* response) {
    // The lambda captures request and response by reference, which holds because it runs before
    // this method returns. The client context comes from call.
    return call(mutex, spec("SetNtpServer"), response,
                [&](Context* c) { return stub->SetNtpServer(c, request, response); });
}

bool DateTimeServiceClient::EnableDisableNtpServer(const systemservice::NtpServerStatus& request,
                                                   status::RequestStatus* response) {
    return call(mutex, spec("EnableDisableNtpServer"), response,
                [&](Context* c) { return stub->EnableDisableNtpServer(c, request, response); });
}

bool DateTimeServiceClient::SetClockTimeUTC(const systemservice::DataTimeUTC& request, status::RequestStatus* response) {
    return call(mutex, spec("SetClockTimeUTC"), response,
                [&](Context* c) { return stub->SetClockTimeUTC(c, request, response); });
}

bool DateTimeServiceClient::GetClockTimeUTC(systemservice::DataTimeUTCResponse* response) {
    return call(mutex, spec("GetClockTimeUTC"), response,
                [&](Context* c) { return stub->GetClockTimeUTC(c, Empty(), response); });
}

bool DateTimeServiceClient::GetStatusOfConfiguredNTPServer(systemservice::NtpAvailableCheckResponse* response) {
    return call(mutex, spec("GetStatusOfConfiguredNTPServer"), response,
                [&](Context* c) { return stub->GetStatusOfConfiguredNTPServer(c, Empty(), response); });
}
