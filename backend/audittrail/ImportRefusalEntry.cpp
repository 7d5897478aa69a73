/*
 * Builds the audit entry of a refused system import and returns it; storing it is left to the
 * caller. The request supplies the file and the user ids, the lookup turns ids into users, and the
 * details are collected in a list before they go into the entry. A user who isn't found doesn't
 * stop the entry: an importer leaves the user pair unset, an approver appears by id.
 */
#include "audittrail/ImportRefusalEntry.h"

#include "audittrail/AuditDetails.h"
#include "constants/AuditEventLabels.h"

#include <QFileInfo>
#include <QString>

#include <utility>
#include <vector>

namespace korvane::audittrail {

namespace at = proto::korvane::ds::audittrail;

namespace {

const char* const AUDIT_ITEM = "Data Import/Export";

}  // namespace

at::AuditTrail importRefusalEntry(const proto::korvane::ds::datatransfer::DataImportRequest& request, int status,
                                  const std::string& reason, const TrailUserLookup& lookup) {
    at::AuditTrail entry;
    entry.set_event(at::kSystemDataImported);
    entry.set_product_event(constants::AUDIT_EVENT_SYSTEM_IMPORT_REFUSED);
    entry.set_item(AUDIT_ITEM);
    entry.set_comments("-");
    // Calling an empty std::function throws, so an absent lookup is treated like an unknown user,
    // as is an empty id.
    const auto find = [&lookup](const std::string& uuid) {
        return lookup && !uuid.empty() ? lookup(uuid) : std::nullopt;
    };
    if (const auto importer = find(request.useruuid())) {
        entry.mutable_useruuidpair()->set_itemuuid(importer->user);
        entry.mutable_useruuidpair()->set_versionuuid(importer->version);
    }
    std::vector<std::pair<std::string, std::string>> details;
    // Only the last path component is recorded: "/data/in/set.zip" becomes "set.zip".
    if (!request.datalocation().empty())
        details.emplace_back("File", QFileInfo(QString::fromStdString(request.datalocation())).fileName().toStdString());
    const char* const approverKeys[] = {"First Approver", "Second Approver"};
    // The bound of 2 matches the size of approverKeys; further approvers in the request are not
    // recorded.
    for (int i = 0; i < request.approveruuids_size() && i < 2; ++i) {
        const auto approver = find(request.approveruuids(i));
        const std::string named = approver ? recordedUserText(approver->fullName, approver->userName) : "";
        // The id stands in both when the user isn't found and when the names give an empty text.
        details.emplace_back(approverKeys[i], named.empty() ? request.approveruuids(i) : named);
    }
    details.emplace_back("Reason", reason);
    setDetailsShownInOrder(entry, details);
    at::AuditTrailStatusMessage description;
    // The status is carried as decimal text, so 7 becomes "7".
    description.set_status(std::to_string(status));
    entry.mutable_description()->PackFrom(description);
    return entry;
}

}  // namespace korvane::audittrail
