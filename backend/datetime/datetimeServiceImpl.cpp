/*
 * Turns each date/time RPC into one manager call, run through serveAs together with a log name,
 * the request and the response. The manager fills the response in place, so a refused or failed
 * operation is told in the reply and not by a status chosen in the handler. The handlers hold no
 * state but the shared manager and take no lock; the manager's own mutex orders calls that arrive
 * at once.
 */
#include "datetime/datetimeServiceImpl.h"

namespace {
// The name each handler's log lines begin with.
std::string logName(const char* rpc) { return std::string("DateTimeServiceImpl::") + rpc; }
}  // namespace

// The handlers use the manager without testing it, so it must not be null.
datetimeServiceImpl::datetimeServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

::grpc::Status datetimeServiceImpl::SetNtpServer(::grpc::ServerContext*, const Manager::NtpServerName* request,
                                                 Manager::RequestStatus* response) {
    // __func__ is read outside the lambda, where it still names the handler; inside it would name
    // the lambda's call operator.
    return serveAs(logName(__func__), request, response, [&] { manager->SetNtpServer(*request, response); });
}

::grpc::Status datetimeServiceImpl::EnableDisableNtpServer(::grpc::ServerContext*,
                                                           const Manager::NtpServerStatus* request,
                                                           Manager::RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { manager->EnableDisableNtpServer(*request, response); });
}

::grpc::Status datetimeServiceImpl::SetClockTimeUTC(::grpc::ServerContext*, const Manager::DataTimeUTC* request,
                                                    Manager::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] { manager->SetClockTimeUTC(*request, response); });
}

::grpc::Status datetimeServiceImpl::GetClockTimeUTC(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                    Manager::DataTimeUTCResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { manager->GetClockTimeUTC(response); });
}

::grpc::Status datetimeServiceImpl::GetStatusOfConfiguredNTPServer(::grpc::ServerContext*,
                                                                   const google::protobuf::Empty* request,
                                                                   Manager::NtpAvailableCheckResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { manager->GetStatusOfConfiguredNTPServer(response); });
}
