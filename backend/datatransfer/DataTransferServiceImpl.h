/*
 * Puts a gRPC service in front of the shared DataTransferManager. An RPC goes through the private
 * template handle, which runs the lambda it is given between two log lines, so logging and the
 * returned status are the same for the four methods. The object keeps no state per call; what the
 * calls share lies in the manager, which does its own locking.
 */
#pragma once

#include "datatransfer/DataTransferManager.h"
#include "korvane_datatransfer_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

class DataTransferServiceImpl final : public grpc::korvane::datatransfer::DataTransferService::Service,
                                      public korvane::utils::grpc::BaseGrpcService {
public:
    DataTransferServiceImpl(std::shared_ptr<korvane::datatransfer::DataTransferManager> manager, bool logPayloads);

    grpc::Status ImportData(grpc::ServerContext* context, const proto::korvane::ds::datatransfer::DataImportRequest* request,
                            proto::korvane::ds::datatransfer::DataTransferResponse* response) override;
    grpc::Status ExportData(grpc::ServerContext* context, const proto::korvane::ds::datatransfer::DataExportRequest* request,
                            proto::korvane::ds::datatransfer::DataTransferResponse* response) override;
    grpc::Status SyncDateTimeChange(grpc::ServerContext* context,
                                    const proto::korvane::ds::systemservice::DataTimeUTC* request,
                                    proto::korvane::ds::status::RequestStatus* response) override;
    grpc::Status ResetScheduledTaskTrackFile(grpc::ServerContext* context, const google::protobuf::Empty* request,
                                             proto::korvane::ds::status::RequestStatus* response) override;

private:
    // Logs the request, runs the manager's operation, logs the reply; always OK.
    template <class Request, class Response, class Operation>
    grpc::Status handle(const char* rpc, const Request* request, Response* response, Operation operation) {
        const std::string prefix = std::string("DataTransferServiceImpl::") + rpc;
        logMessage(prefix + " request: ", *request);
        // Has to run before the second log line, since it fills *response through the caller's
        // capture; an exception leaves handle without that line or a status.
        operation();
        logMessage(prefix + " response: ", *response);
        return grpc::Status::OK;
    }

    // Each RPC dereferences it unchecked, so the service needs a manager from construction on.
    std::shared_ptr<korvane::datatransfer::DataTransferManager> manager;
};
