#include "datetime/datetimeServiceImpl.h"

datetimeServiceImpl::datetimeServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

::grpc::Status datetimeServiceImpl::SetNtpServer(::grpc::ServerContext*, const Manager::NtpServerName* request,
                                                 Manager::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->SetNtpServer(*request, response); });
}

::grpc::Status datetimeServiceImpl::EnableDisableNtpServer(::grpc::ServerContext*,
                                                           const Manager::NtpServerStatus* request,
                                                           Manager::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->EnableDisableNtpServer(*request, response); });
}

::grpc::Status datetimeServiceImpl::SetClockTimeUTC(::grpc::ServerContext*, const Manager::DataTimeUTC* request,
                                                    Manager::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->SetClockTimeUTC(*request, response); });
}

::grpc::Status datetimeServiceImpl::GetClockTimeUTC(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                    Manager::DataTimeUTCResponse* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->GetClockTimeUTC(response); });
}

::grpc::Status datetimeServiceImpl::GetStatusOfConfiguredNTPServer(::grpc::ServerContext*,
                                                                   const google::protobuf::Empty* request,
                                                                   Manager::NtpAvailableCheckResponse* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { manager->GetStatusOfConfiguredNTPServer(response); });
}
