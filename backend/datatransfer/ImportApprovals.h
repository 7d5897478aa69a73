#pragma once

#include "datatransfer/TransferTypes.h"

#include <functional>
#include <string>

namespace korvane::datatransfer {

// The approvals of a system import as the backend holds them: while they are needed (the audit
// trail is on) the import names exactly two approvers, each a user who may approve it (an
// existing user in good standing with the permission, not the default user), distinct, and
// neither of them the importing user.
struct ImportApprovalRule {
    std::function<bool()> needed;
    std::function<bool(const std::string& userUuid)> mayApprove;
};

// Why the import may not run with the approvers it names; empty when it may.
std::string importApprovalRefusal(const dt::DataImportRequest& request, const ImportApprovalRule& rule);

}  // namespace korvane::datatransfer
