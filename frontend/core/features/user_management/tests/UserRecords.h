#pragma once

// What the touch interface's end-to-end tests read back about users, their settings and the audit
// trail from korvane-ledgerd.
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include <string>
#include <vector>

namespace korvane::frontend::test {

// The stored user of the name; an empty one when there is none.
inline proto::korvane::ds::usermanagement::User userNamed(korvane::gRPC::UsermanagementServiceClient& users,
                                                          const std::string& name) {
    proto::korvane::ds::usermanagement::UserCredentials credentials;
    credentials.set_username(name);
    proto::korvane::ds::common::GenericResponse ids;
    users.GetIdsOfSpecificUserByUserName(credentials, &ids);
    proto::korvane::ds::common::ItemVersionUuidPair pair;
    ids.data().UnpackTo(&pair);
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(pair.itemuuid());
    proto::korvane::ds::common::GenericResponse reply;
    users.GetASpecificUser(id, &reply);
    proto::korvane::ds::usermanagement::User found;
    if (reply.has_data()) reply.data().UnpackTo(&found);
    return found;
}

// The refused log-ins the backend counts for the user since the last successful one.
inline int failedAttempts(korvane::gRPC::UsermanagementServiceClient& users, const std::string& name) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(userNamed(users, name).header().itemuuid());
    proto::korvane::ds::common::GenericResponse reply;
    users.GetFailedAttempts(id, &reply);
    proto::korvane::ds::usermanagement::LoginFailedAttempts attempts;
    reply.data().UnpackTo(&attempts);
    return attempts.failed_attempts();
}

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
