/*
 * Adapts the generated gRPC service to the request handler: each call logs its request, forwards
 * it and returns OK. That status says only that the request was passed on, not that an import or
 * reset took place.
 */
#include "grpc/MasterServiceImpl.h"

MasterServiceImpl::MasterServiceImpl(std::unique_ptr<MasterServiceRequestHandler> handler, bool logPayloads)
    : BaseGrpcService(logPayloads), handler(std::move(handler)) {}

::grpc::Status MasterServiceImpl::ImportDatabase(::grpc::ServerContext*,
                                                 const proto::korvane::ds::datatransfer::DataImportRequest* request,
                                                 google::protobuf::Empty*) {
    logMessage("MasterServiceImpl::ImportDatabase request: ", *request);
    // The request message belongs to gRPC and is valid only during this call; the handler has it
    // copied into the controller's queue before returning.
    handler->handleImportDatabase(*request);
    return ::grpc::Status::OK;
}

::grpc::Status MasterServiceImpl::ResetDevice(::grpc::ServerContext*,
                                              const proto::korvane::ds::devicereset::DeviceResetRequest* request,
                                              google::protobuf::Empty*) {
    logMessage("MasterServiceImpl::ResetDevice request: ", *request);
    // A reset type the handler does not support is logged and dropped there; the caller still gets
    // OK.
    handler->handleResetDevice(*request);
    return ::grpc::Status::OK;
}

::grpc::Status MasterServiceImpl::NotifyServiceStatus(
    ::grpc::ServerContext*, const proto::korvane::ds::servicenotification::ServiceStatusNotification* request,
    google::protobuf::Empty*) {
    logMessage("MasterServiceImpl::NotifyServiceStatus request: ", *request);
    handler->handleServiceStatusNotification(*request);
    return ::grpc::Status::OK;
}
