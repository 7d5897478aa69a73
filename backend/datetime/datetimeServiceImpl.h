/*
 * Joins the generated gRPC service, whose virtual methods are overridden here, with the base class
 * that serves and logs calls. A call enters through the generated base, lands in the matching
 * override and goes on to the manager with the same request and response objects. The message
 * types come from the manager's aliases, so both layers keep to one set of types.
 */
#pragma once

#include <memory>

#include "datetime/DateTimeManager.h"
#include "korvane_datetime_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

// The clock and the time server over gRPC; each handler hands its call to the manager.
class datetimeServiceImpl final : public grpc::korvane::datetime::DateTimeService::Service,
                                  public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::datetime::DateTimeManager;

    datetimeServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads);

    ::grpc::Status SetNtpServer(::grpc::ServerContext*, const Manager::NtpServerName* request,
                                Manager::RequestStatus* response) override;
    ::grpc::Status EnableDisableNtpServer(::grpc::ServerContext*, const Manager::NtpServerStatus* request,
                                          Manager::RequestStatus* response) override;
    ::grpc::Status SetClockTimeUTC(::grpc::ServerContext*, const Manager::DataTimeUTC* request,
                                   Manager::RequestStatus* response) override;
    ::grpc::Status GetClockTimeUTC(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                   Manager::DataTimeUTCResponse* response) override;
    ::grpc::Status GetStatusOfConfiguredNTPServer(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                  Manager::NtpAvailableCheckResponse* response) override;

private:
    // Shared ownership keeps the manager alive as long as this service, whoever else lets go of
    // it.
    std::shared_ptr<Manager> manager;
};
