/*
 * Adapts the gRPC FactoryReset call to the manager, logging the request before it and the response
 * after it.
 */
#include "devicereset/DeviceResetServiceImpl.h"

DeviceResetServiceImpl::DeviceResetServiceImpl(std::shared_ptr<korvane::devicereset::DeviceResetManager> manager,
                                               bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

grpc::Status DeviceResetServiceImpl::FactoryReset(grpc::ServerContext*,
                                                  const proto::korvane::ds::devicereset::DeviceResetRequest* request,
                                                  proto::korvane::ds::devicereset::DeviceResetResponse* response) {
    logMessage("DeviceResetServiceImpl::FactoryReset request: ", *request);
    manager->FactoryReset(*request, response);
    logMessage("DeviceResetServiceImpl::FactoryReset response: ", *response);
    // A refused reset also ends with an OK gRPC status; the outcome travels in the response, so
    // clients must read its status type.
    return grpc::Status::OK;
}
