#pragma once

#include <mutex>
#include <string>

#include "korvane_audittrail_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

class IAuditTrailManagementServiceClient {
public:
    virtual ~IAuditTrailManagementServiceClient() = default;
    virtual bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& request,
                               proto::korvane::ds::status::RequestStatus* response) = 0;
    virtual bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& request,
                                      proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* response) = 0;
    virtual bool GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& request,
                                        proto::korvane::ds::audittrail::AuditTrailResponse* response) = 0;
    // Hands an entry to the trail without waiting for it. This form sends it once on the caller's
    // thread; AuditTrailOutbox keeps it until the backend answers.
    virtual void SendAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry) {
        proto::korvane::ds::status::RequestStatus status;
        LogAuditTrail(entry, &status);
    }
};

// The touch interface's one client of the audit trail, shared by every controller that logs.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class AuditTrailManagementServiceClient final
    : public IAuditTrailManagementServiceClient,
      private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::audittrail::AuditTrailManagement> {
public:
    using Service = grpc::korvane::audittrail::AuditTrailManagement;

    explicit AuditTrailManagementServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit AuditTrailManagementServiceClient(const std::string& target);
    AuditTrailManagementServiceClient();

    bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& request,
                       proto::korvane::ds::status::RequestStatus* response) override;
    bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& request,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* response) override;
    bool GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& request,
                                proto::korvane::ds::audittrail::AuditTrailResponse* response) override;

private:
    std::mutex mutex;
};
