#pragma once

#include "korvane_datastructures_audittrail.pb.h"

namespace korvane::frontend {

// The audit-trail entries of the audit-trail view's current filter, as the export writes them.
// Called on the GUI thread.
class IAuditTrailExportSource {
public:
    virtual ~IAuditTrailExportSource() = default;
    virtual proto::korvane::ds::audittrail::AuditTrailListResponse auditTrailListForExport() = 0;
};

}  // namespace korvane::frontend
