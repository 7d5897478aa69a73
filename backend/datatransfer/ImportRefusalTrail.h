#pragma once

#include "datatransfer/DataTransferManager.h"
#include "dblayer/UserManagementDatabaseInterface.h"
#include "korvane_datastructures_audittrail.pb.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane::audittrail {
class AuditTrailDatabaseInterface;
}

namespace korvane::datatransfer {

// A user as the trail names one: the user's identifiers and full name.
struct TrailUser {
    std::string user;
    std::string version;
    std::string fullName;
};
using TrailUserLookup = std::function<std::optional<TrailUser>(const std::string& userUuid)>;

// The trail's entry of a system import the backend refused: the importer's (where the database
// holds the importer), the event "System Import Refused", the file's name, the approvers named (by
// full name, else as named) and the reason; its description is the refusal's status.
proto::korvane::ds::audittrail::AuditTrail importRefusalEntry(const dt::DataImportRequest& request, StatusType status,
                                                              const std::string& reason, const TrailUserLookup& lookup);

// The users' lookup over the user management's database layer.
TrailUserLookup trailUserLookup(std::shared_ptr<usermanagement::UserManagementDatabaseInterface> users);

// Writes the entry of each refused system import into the trail while the trail counts as on
// (trailOn); a failed write is logged. Called on the transfer's gRPC thread.
DataTransferManager::ImportRefusalLog importRefusalLog(std::function<bool()> trailOn,
                                                       std::shared_ptr<audittrail::AuditTrailDatabaseInterface> trail,
                                                       TrailUserLookup lookup);

}  // namespace korvane::datatransfer
