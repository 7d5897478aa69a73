#pragma once

#include "audittrail/ImportRefusalEntry.h"
#include "datatransfer/DataTransferManager.h"
#include "dblayer/UserManagementDatabaseInterface.h"

#include <functional>
#include <memory>

namespace korvane::audittrail {
class AuditTrailDatabaseInterface;
}

namespace korvane::datatransfer {

using audittrail::TrailUser;
using audittrail::TrailUserLookup;

// The users' lookup over the user management's database layer.
TrailUserLookup trailUserLookup(std::shared_ptr<usermanagement::UserManagementDatabaseInterface> users);

// Writes the entry of each refused system import into the trail while the trail counts as on
// (trailOn); a failed write is logged. Called on the transfer's gRPC thread.
DataTransferManager::ImportRefusalLog importRefusalLog(std::function<bool()> trailOn,
                                                       std::shared_ptr<audittrail::AuditTrailDatabaseInterface> trail,
                                                       TrailUserLookup lookup);

}  // namespace korvane::datatransfer
