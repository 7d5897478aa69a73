#include "datatransfer/ImportRefusalTrail.h"

#include "audittrail/AuditDetails.h"
#include "audittrail/AuditTrailDatabaseInterface.h"
#include "constants/AuditEventLabels.h"
#include "logging/Logger.h"

#include <QFileInfo>
#include <QString>

#include <utility>
#include <vector>

namespace korvane::datatransfer {

namespace at = proto::korvane::ds::audittrail;

namespace {

const char* const AUDIT_ITEM = "Data Import/Export";

}  // namespace

at::AuditTrail importRefusalEntry(const dt::DataImportRequest& request, StatusType status, const std::string& reason,
                                  const TrailUserLookup& lookup) {
    at::AuditTrail entry;
    entry.set_product_event(constants::AUDIT_EVENT_SYSTEM_IMPORT_REFUSED);
    entry.set_item(AUDIT_ITEM);
    entry.set_comments("-");
    const auto find = [&lookup](const std::string& uuid) {
        return lookup && !uuid.empty() ? lookup(uuid) : std::nullopt;
    };
    if (const auto importer = find(request.useruuid())) {
        entry.mutable_useruuidpair()->set_itemuuid(importer->user);
        entry.mutable_useruuidpair()->set_versionuuid(importer->version);
    }
    std::vector<std::pair<std::string, std::string>> details;
    if (!request.datalocation().empty())
        details.emplace_back("File", QFileInfo(QString::fromStdString(request.datalocation())).fileName().toStdString());
    const char* const approverKeys[] = {"First Approver", "Second Approver"};
    for (int i = 0; i < request.approveruuids_size() && i < 2; ++i) {
        const auto approver = find(request.approveruuids(i));
        details.emplace_back(approverKeys[i],
                             approver && !approver->fullName.empty() ? approver->fullName : request.approveruuids(i));
    }
    details.emplace_back("Reason", reason);
    audittrail::setDetailsShownInOrder(entry, details);
    at::AuditTrailStatusMessage description;
    description.set_status(std::to_string(status));
    entry.mutable_description()->PackFrom(description);
    return entry;
}

TrailUserLookup trailUserLookup(std::shared_ptr<usermanagement::UserManagementDatabaseInterface> users) {
    return [users = std::move(users)](const std::string& userUuid) -> std::optional<TrailUser> {
        if (!users) return std::nullopt;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(userUuid);
        proto::korvane::ds::common::GenericResponse reply;
        users->GetASpecificUser(id, &reply);
        proto::korvane::ds::usermanagement::User user;
        if (!reply.status().successfull() || !reply.data().UnpackTo(&user)) return std::nullopt;
        return TrailUser{user.header().itemuuid(), user.header().itemversionuuid(), user.fullname()};
    };
}

DataTransferManager::ImportRefusalLog importRefusalLog(std::function<bool()> trailOn,
                                                       std::shared_ptr<audittrail::AuditTrailDatabaseInterface> trail,
                                                       TrailUserLookup lookup) {
    return [trailOn = std::move(trailOn), trail = std::move(trail), lookup = std::move(lookup)](
               const dt::DataImportRequest& request, StatusType status, const std::string& reason) {
        if (!trail || (trailOn && !trailOn())) return;
        proto::korvane::ds::status::RequestStatus written;
        trail->LogAuditTrail(importRefusalEntry(request, status, reason, lookup), &written);
        if (!written.successfull())
            logging::logError() << "DataTransferManager: the refused import's entry cannot be written: "
                                << written.error().text();
    };
}

}  // namespace korvane::datatransfer
