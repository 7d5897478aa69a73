/*
 * Builds two callbacks: one finds a user through the user management database, the other writes a
 * refused import's entry into the audit trail with the help of such a lookup. Each callback holds
 * its own share of the database interface, so it may outlive the code that made it.
 */
#include "datatransfer/ImportRefusalTrail.h"

#include "audittrail/AuditTrailDatabaseInterface.h"
#include "logging/Logger.h"

#include <utility>

namespace korvane::datatransfer {

TrailUserLookup trailUserLookup(std::shared_ptr<usermanagement::UserManagementDatabaseInterface> users) {
    return [users = std::move(users)](const std::string& userUuid) -> std::optional<TrailUser> {
        if (!users) return std::nullopt;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(userUuid);
        proto::korvane::ds::common::GenericResponse reply;
        users->GetASpecificUser(id, &reply);
        proto::korvane::ds::usermanagement::User user;
        // UnpackTo also fails when the reply carries a message of another type, so such a reply
        // counts as no user.
        if (!reply.status().successfull() || !reply.data().UnpackTo(&user)) return std::nullopt;
        return TrailUser{user.header().itemuuid(), user.header().itemversionuuid(), user.fullname(), user.header().name()};
    };
}

DataTransferManager::ImportRefusalLog importRefusalLog(std::function<bool()> trailOn,
                                                       std::shared_ptr<audittrail::AuditTrailDatabaseInterface> trail,
                                                       TrailUserLookup lookup) {
    return [trailOn = std::move(trailOn), trail = std::move(trail), lookup = std::move(lookup)](
               const dt::DataImportRequest& request, StatusType status, const std::string& reason) {
        // Without a trail nothing is written; an unset trailOn counts as on.
        if (!trail || (trailOn && !trailOn())) return;
        proto::korvane::ds::status::RequestStatus written;
        trail->LogAuditTrail(audittrail::importRefusalEntry(request, status, reason, lookup), &written);
        // The callback returns nothing, so the log line is the sole sign of a failed write.
        if (!written.successfull())
            logging::logError() << "DataTransferManager: the refused import's entry cannot be written: "
                                << written.error().text();
    };
}

}  // namespace korvane::datatransfer
