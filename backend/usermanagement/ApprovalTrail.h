#pragma once

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <functional>
#include <optional>
#include <string>

namespace korvane::usermanagement {

// Writes one entry into the audit trail where the trail is on.
using TrailWriter = std::function<void(const proto::korvane::ds::audittrail::AuditTrail&)>;

// An approver as the trail names one: the user's item and version, empty when no user holds the
// typed name.
struct ApproverOnTrail {
    std::string typedName;
    std::string itemUuid;
    std::string versionUuid;
};

// The trail's reason of a refused approval; empty for a code that refuses no approver (a database
// fault), which the trail does not hear of.
const char* approvalRefusalReason(proto::korvane::ds::usermanagement::StatusCode code);

// A refused approval as a failed log-in: "Login", "Status" "failed", the typed user name, the
// operation and the reason; written as the approver's, or as the typed name's where no user holds it.
proto::korvane::ds::audittrail::AuditTrail approvalRefusedEntry(const ApproverOnTrail& approver,
                                                                const std::string& operation,
                                                                const std::string& reason);

// The block a refused approval caused, as a change of the user's state ("User Locked", "Status"
// "blocked"), written by the system; its description is the blocked user's new version.
proto::korvane::ds::audittrail::AuditTrail approverBlockedEntry(const proto::korvane::ds::usermanagement::User& blocked,
                                                                const std::string& operation);

}  // namespace korvane::usermanagement
