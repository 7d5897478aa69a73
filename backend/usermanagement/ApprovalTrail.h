#pragma once

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace korvane::usermanagement {

// Writes one entry into the audit trail where the trail is on.
using TrailWriter = std::function<void(const proto::korvane::ds::audittrail::AuditTrail&)>;

// An approver as the trail names one: the typed name with the user's item and version where a
// user holds it; without them the typed name is not written.
struct ApproverOnTrail {
    std::string typedName;
    std::string itemUuid;
    std::string versionUuid;
};

// The most bytes of an approval's operation text the trail keeps; a longer one is written shortened,
// " [shortened: N bytes stored]" naming its length.
inline constexpr std::size_t MAX_OPERATION_BYTES = 1024;

// A refused approval as a failed log-in: "Login", "Status" "failed", the user name, the operation
// (bounded as above) and the reason; written as the approver's, or, where no user holds the typed name, by nobody
// and with "User ID" the unknown user name in place of what was typed.
proto::korvane::ds::audittrail::AuditTrail approvalRefusedEntry(const ApproverOnTrail& approver,
                                                                const std::string& operation,
                                                                const std::string& reason);

// The block that failed passwords caused, as a change of the user's state ("User Locked",
// "Status" "blocked", with the approval's operation, bounded, where one caused it), written by the system;
// its description is the blocked user's new version.
proto::korvane::ds::audittrail::AuditTrail userBlockedEntry(const proto::korvane::ds::usermanagement::User& blocked,
                                                            const std::string& operation);

}  // namespace korvane::usermanagement
