/*
 * Carries the audit trail calls to the backend over gRPC. Each method wraps its stub call in a
 * lambda and passes it to call() with the mutex, a spec naming the RPC and the response to fill,
 * so calls on one client run one after another. The bool comes straight from call(); what the
 * backend decided is in the response.
 */
#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using korvane::utils::grpc::call;
using Context = grpc::ClientContext;
using Service = AuditTrailManagementServiceClient::Service;

AuditTrailManagementServiceClient::AuditTrailManagementServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
AuditTrailManagementServiceClient::AuditTrailManagementServiceClient(const std::string& target)
    : BaseGrpcClient(target) {}
// The target is looked up once, at construction.
AuditTrailManagementServiceClient::AuditTrailManagementServiceClient()
    : AuditTrailManagementServiceClient(korvane::utils::grpc::backendTarget()) {}

bool AuditTrailManagementServiceClient::LogAuditTrail(const audittrail::AuditTrail& request,
                                                      status::RequestStatus* response) {
    // The lambda holds request and response by reference, so both must live until call() returns.
    // This method uses a traced spec, the two reading methods a plain one.
    return call(mutex,
                tracedSpec<Service>("LogAuditTrail", "AuditTrailManagementServiceClient::LogAuditTrail",
                                    "LogAuditTrail"),
                response, [&](Context* c) { return stub->LogAuditTrail(c, request, response); });
}

bool AuditTrailManagementServiceClient::GetFilterAuditTrails(const audittrail::AuditTrailFilters& request,
                                                             audittrail::UniqueAuditTrailListResponse* response) {
    return call(mutex, plainSpec<Service>("GetFilterAuditTrails"), response,
                [&](Context* c) { return stub->GetFilterAuditTrails(c, request, response); });
}

bool AuditTrailManagementServiceClient::GetASpecificAuditTrail(const common::UniqueID& request,
                                                               audittrail::AuditTrailResponse* response) {
    return call(mutex, plainSpec<Service>("GetASpecificAuditTrail"), response,
                [&](Context* c) { return stub->GetASpecificAuditTrail(c, request, response); });
}
