#pragma once

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::audittrail {

// The audit trail's store: appends entries and finds them again. Every outcome goes into the
// reply's status; nothing throws.
class AuditTrailDatabaseInterface {
public:
    virtual ~AuditTrailDatabaseInterface() = default;

    virtual void LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry,
                               proto::korvane::ds::status::RequestStatus* status) = 0;
    virtual void GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& filters,
                                      proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* reply) = 0;
    virtual void GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& id,
                                        proto::korvane::ds::audittrail::AuditTrailResponse* reply) = 0;
};

}  // namespace korvane::audittrail
