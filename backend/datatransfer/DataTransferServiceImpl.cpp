/*
 * Carries the data transfer RPCs over to one shared DataTransferManager, each as a lambda that
 * handle runs between two log lines. The manager writes its outcome into the response message, so
 * a refused or failed transfer still comes back under grpc::Status::OK and the client has to read
 * the response. The work runs on the gRPC thread of the call, which stays occupied until the
 * manager returns.
 */
#include "datatransfer/DataTransferServiceImpl.h"

namespace dt = proto::korvane::ds::datatransfer;

DataTransferServiceImpl::DataTransferServiceImpl(std::shared_ptr<korvane::datatransfer::DataTransferManager> manager,
                                                 bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

grpc::Status DataTransferServiceImpl::ImportData(grpc::ServerContext*, const dt::DataImportRequest* request,
                                                 dt::DataTransferResponse* response) {
    return handle("ImportData", request, response, [&] { manager->TransferData(*request, response); });
}

grpc::Status DataTransferServiceImpl::ExportData(grpc::ServerContext*, const dt::DataExportRequest* request,
                                                 dt::DataTransferResponse* response) {
    // Leaves the origin at its default, Origin::Client, which keeps the user check on;
    // Origin::Internal is for the backend's own schedule.
    return handle("ExportData", request, response, [&] { manager->TransferData(*request, response); });
}

grpc::Status DataTransferServiceImpl::SyncDateTimeChange(grpc::ServerContext*,
                                                         const proto::korvane::ds::systemservice::DataTimeUTC* request,
                                                         proto::korvane::ds::status::RequestStatus* response) {
    return handle("SyncDateTimeChange", request, response, [&] { manager->SyncDateTimeChange(*request, response); });
}

grpc::Status DataTransferServiceImpl::ResetScheduledTaskTrackFile(grpc::ServerContext*,
                                                                  const google::protobuf::Empty* request,
                                                                  proto::korvane::ds::status::RequestStatus* response) {
    return handle("ResetScheduledTaskTrackFile", request, response,
                  [&] { manager->ResetScheduledTaskTrackFile(response); });
}
