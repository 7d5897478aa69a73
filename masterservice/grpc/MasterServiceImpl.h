#pragma once

#include "grpc/MasterServiceRequestHandler.h"
#include "korvane_masterservice.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

// grpc.korvane.masterservice.MasterService: every call is logged, handed to the main thread and
// answered empty with OK at once; its outcome shows on the master service's own screen.
class MasterServiceImpl final : public grpc::korvane::masterservice::MasterService::Service,
                                public korvane::utils::grpc::BaseGrpcService {
public:
    MasterServiceImpl(std::unique_ptr<MasterServiceRequestHandler> handler, bool logPayloads);

    ::grpc::Status ImportDatabase(::grpc::ServerContext* context,
                                  const proto::korvane::ds::datatransfer::DataImportRequest* request,
                                  google::protobuf::Empty* response) override;
    ::grpc::Status ResetDevice(::grpc::ServerContext* context,
                               const proto::korvane::ds::devicereset::DeviceResetRequest* request,
                               google::protobuf::Empty* response) override;
    ::grpc::Status NotifyServiceStatus(
        ::grpc::ServerContext* context,
        const proto::korvane::ds::servicenotification::ServiceStatusNotification* request,
        google::protobuf::Empty* response) override;

private:
    const std::unique_ptr<MasterServiceRequestHandler> handler;
};
