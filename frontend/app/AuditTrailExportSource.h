#pragma once

#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/results/IAuditTrailExportSource.h"

namespace korvane::frontend::app {

// The audit-trail view's filtered entries as the export's audit-trail source; the controller
// outlives the export controller that asks.
class AuditTrailExportSource : public IAuditTrailExportSource {
public:
    explicit AuditTrailExportSource(const AuditTrailController& controller) : controller(controller) {}
    proto::korvane::ds::audittrail::AuditTrailListResponse auditTrailListForExport() override {
        return controller.auditTrailListForExport();
    }

private:
    const AuditTrailController& controller;
};

}  // namespace korvane::frontend::app
