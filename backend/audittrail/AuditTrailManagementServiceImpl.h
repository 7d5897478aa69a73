/*
 * Puts the audit trail's store behind the generated gRPC service. The service base supplies the
 * virtual calls, the logging base receives the payload switch, and the overrides send their
 * messages through one private template. Apart from its bases, an object holds just a share in the
 * store it was built with.
 */
#pragma once

#include "audittrail/AuditTrailDatabaseInterface.h"
#include "korvane_audittrail_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

// The audit trail on the backend's gRPC server: each call is logged and handed to the store.
class AuditTrailManagementServiceImpl final : public grpc::korvane::audittrail::AuditTrailManagement::Service,
                                              public korvane::utils::grpc::BaseGrpcService {
public:
    using Database = korvane::audittrail::AuditTrailDatabaseInterface;

    AuditTrailManagementServiceImpl(std::shared_ptr<Database> database, bool logPayloads);

    ::grpc::Status LogAuditTrail(::grpc::ServerContext*, const proto::korvane::ds::audittrail::AuditTrail* request,
                                 proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetFilterAuditTrails(::grpc::ServerContext*,
                                        const proto::korvane::ds::audittrail::AuditTrailFilters* request,
                                        proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* response) override;
    ::grpc::Status GetASpecificAuditTrail(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                          proto::korvane::ds::audittrail::AuditTrailResponse* response) override;

private:
    // name is "<Class>::<Rpc>", the start of the request and response log lines.
    template <class Request, class Response, class Operation>
    ::grpc::Status handle(const char* name, const Request* request, Response* response, Operation operation);

    // Has to be non-null, because handle dereferences it on each call. gRPC may run handlers on
    // several threads at once and this class takes no lock, so the store must cope with concurrent
    // calls.
    std::shared_ptr<Database> database;
};
