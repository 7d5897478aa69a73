/*
 * Passes imports, exports, the notice of a clock change and the reset of the task track file on to
 * the backend, one callStub per operation. Three of them use plainSpec; SyncDateTimeChange builds
 * its own spec because its handling of a missing reply differs.
 */
#include "frontend/clients/DataTransferServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using Stub = DataTransferServiceClient::Service::Stub;

DataTransferServiceClient::DataTransferServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
DataTransferServiceClient::DataTransferServiceClient(const std::string& target) : BaseGrpcClient(target) {}
DataTransferServiceClient::DataTransferServiceClient()
    : DataTransferServiceClient(korvane::utils::grpc::backendTarget()) {}

bool DataTransferServiceClient::ImportData(const datatransfer::DataImportRequest& request,
                                           datatransfer::DataTransferResponse* response) {
    return callStub(mutex, plainSpec<Service>("ImportData"), *stub, &Stub::ImportData, request, response);
}

bool DataTransferServiceClient::ExportData(const datatransfer::DataExportRequest& request,
                                           datatransfer::DataTransferResponse* response) {
    return callStub(mutex, plainSpec<Service>("ExportData"), *stub, &Stub::ExportData, request, response);
}

bool DataTransferServiceClient::SyncDateTimeChange(const systemservice::DataTimeUTC& request,
                                                   status::RequestStatus* response) {
    // Starts from the default spec, since plainSpec takes no variants. operationSpec fills in the
    // deadline last, so a deadline set here would be overwritten.
    korvane::utils::grpc::CallSpec unchecked;
    // Switches off the refusal of a null response that the other three calls rely on.
    unchecked.nullResponse = korvane::utils::grpc::NullResponse::Unchecked;
    return callStub(mutex, operationSpec<Service>("SyncDateTimeChange", unchecked), *stub, &Stub::SyncDateTimeChange,
                    request, response);
}

bool DataTransferServiceClient::ResetScheduledTaskTrackFile(status::RequestStatus* response) {
    // The operation has no input, so an Empty is sent.
    return callStub(mutex, plainSpec<Service>("ResetScheduledTaskTrackFile"), *stub, &Stub::ResetScheduledTaskTrackFile,
                    google::protobuf::Empty(), response);
}
