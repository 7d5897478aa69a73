#pragma once

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_datatransfer.pb.h"

#include <functional>
#include <optional>
#include <string>

namespace korvane::audittrail {

// A user as the trail names one: the user's identifiers, full name and user name.
struct TrailUser {
    std::string user;
    std::string version;
    std::string fullName;
    std::string userName;
};
using TrailUserLookup = std::function<std::optional<TrailUser>(const std::string& userUuid)>;

// The trail's entry of a system import that was refused: the importer's (where the database holds
// the importer), the event "System Import Refused", the file's name, the approvers named (by full
// name and user name, else as the request names them) and the reason; its description is the
// refusal's status.
proto::korvane::ds::audittrail::AuditTrail importRefusalEntry(
    const proto::korvane::ds::datatransfer::DataImportRequest& request, int status, const std::string& reason,
    const TrailUserLookup& lookup);

}  // namespace korvane::audittrail
