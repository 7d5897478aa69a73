/*
 * Answers the audit trail's calls by one route: each override passes its log name and a pointer to
 * the matching member function of the store, and handle logs the request, runs that function and
 * logs the response. The gRPC status says only that the call was answered; whether the store
 * succeeded is told by the response message.
 */
#include "audittrail/AuditTrailManagementServiceImpl.h"

namespace at = proto::korvane::ds::audittrail;

AuditTrailManagementServiceImpl::AuditTrailManagementServiceImpl(std::shared_ptr<Database> d, bool logPayloads)
    : BaseGrpcService(logPayloads), database(std::move(d)) {}

// Operation is deduced as a pointer to a member function of Database, so one body serves replies
// of different types. The call through the pointer is still virtual and reaches the concrete
// store's override.
template <class Request, class Response, class Operation>
::grpc::Status AuditTrailManagementServiceImpl::handle(const char* name, const Request* request, Response* response,
                                                       Operation operation) {
    logMessage(std::string(name) + " request: ", *request);
    ((*database).*operation)(*request, response);
    // Logged only after the store has returned, because the store fills the response in place.
    logMessage(std::string(name) + " response: ", *response);
    return ::grpc::Status::OK;
}

::grpc::Status AuditTrailManagementServiceImpl::LogAuditTrail(::grpc::ServerContext*, const at::AuditTrail* request,
                                                              proto::korvane::ds::status::RequestStatus* response) {
    return handle("AuditTrailManagementServiceImpl::LogAuditTrail", request, response, &Database::LogAuditTrail);
}

::grpc::Status AuditTrailManagementServiceImpl::GetFilterAuditTrails(::grpc::ServerContext*,
                                                                     const at::AuditTrailFilters* request,
                                                                     at::UniqueAuditTrailListResponse* response) {
    return handle("AuditTrailManagementServiceImpl::GetFilterAuditTrails", request, response,
                  &Database::GetFilterAuditTrails);
}

::grpc::Status AuditTrailManagementServiceImpl::GetASpecificAuditTrail(::grpc::ServerContext*,
                                                                       const proto::korvane::ds::common::UniqueID* request,
                                                                       at::AuditTrailResponse* response) {
    return handle("AuditTrailManagementServiceImpl::GetASpecificAuditTrail", request, response,
                  &Database::GetASpecificAuditTrail);
}
