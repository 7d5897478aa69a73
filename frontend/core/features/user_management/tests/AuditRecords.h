#pragma once

// What the touch interface's end-to-end tests read back from korvane-ledgerd about the user
// management and audit-trail settings and the audit trail itself.
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include <string>
#include <vector>

namespace korvane::frontend::test {

inline bool userManagementOn(const std::string& target) {
    korvane::clients::ApplicationSettingsServiceClient settings(target);
    korvane::clients::ApplicationSettingsServiceClient::UserManagementSettingsResponse reply;
    return settings.GetUserManagementSettings(&reply) && reply.usermanagementsettings().enabled();
}

inline bool auditTrailOn(const std::string& target) {
    korvane::clients::ApplicationSettingsServiceClient settings(target);
    korvane::clients::ApplicationSettingsServiceClient::AuditTrailSettingsResponse reply;
    return settings.GetAuditTrailSettings(&reply) && reply.audittrailsettings().audit_trail_activated();
}

// Every entry the backend lists.
inline std::vector<proto::korvane::ds::audittrail::AuditTrail> auditEntries(const std::string& target) {
    namespace at = proto::korvane::ds::audittrail;
    AuditTrailManagementServiceClient audit(target);
    at::AuditTrailFilters filters;
    filters.set_datafrom("2000-01-01T00:00:00+0000");
    filters.set_datato("2100-01-01T00:00:00+0000");
    at::UniqueAuditTrailListResponse ids;
    audit.GetFilterAuditTrails(filters, &ids);
    std::vector<at::AuditTrail> entries;
    for (const auto& id : ids.uniqueaudittrail()) {
        proto::korvane::ds::common::UniqueID request;
        request.set_uuid(id.uuid());
        at::AuditTrailResponse reply;
        if (audit.GetASpecificAuditTrail(request, &reply) && reply.status().successfull())
            entries.push_back(reply.audittrail());
    }
    return entries;
}

}  // namespace korvane::frontend::test
