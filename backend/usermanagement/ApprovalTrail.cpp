/*
 * Builds the audit trail entries for a refused approval and for a user blocked by failed
 * passwords. Both start from one common entry, collect their details as an ordered list of key and
 * value pairs, and pack a message into the description. The functions only return the entry;
 * writing it is left to the caller.
 */
#include "usermanagement/ApprovalTrail.h"

#include "audittrail/AuditDetails.h"
#include "datastructures/ShortenedTexts.h"

#include <utility>
#include <vector>

namespace korvane::usermanagement {

namespace at = proto::korvane::ds::audittrail;
namespace um = proto::korvane::ds::usermanagement;

namespace {

const char* const ITEM = "User Management";
const char* const OPERATION_KEY = "Operation";

at::AuditTrail userManagementEntry(at::EventType event) {
    at::AuditTrail entry;
    entry.set_event(event);
    entry.set_item(ITEM);
    entry.set_comments("-");
    return entry;
}

// The client's operation text as the trail holds it: past MAX_OPERATION_BYTES shortened, with its
// length, so that the entry always fits the trail.
std::string operationOnTrail(const std::string& operation) {
    // The limit counts bytes, not characters, and is inclusive: 1024 bytes stay as they are, 1025
    // are shortened.
    return operation.size() > MAX_OPERATION_BYTES ? datastructures::shortenedText(operation, MAX_OPERATION_BYTES)
                                                  : operation;
}

}  // namespace

at::AuditTrail approvalRefusedEntry(const ApproverOnTrail& approver, const std::string& operation,
                                    const std::string& reason) {
    at::AuditTrail entry = userManagementEntry(at::kUserLogin);
    // The item UUID alone decides whether a user holds the name. A caller that fills in typedName
    // but leaves itemUuid empty gets the unknown user name in the entry.
    const bool held = !approver.itemUuid.empty();
    std::vector<std::pair<std::string, std::string>> details{
        {"Status", "failed"}, {"User ID", held ? approver.typedName : audittrail::UNKNOWN_USER_NAME}};
    // An empty operation leaves the key out altogether instead of showing a blank value. The pairs
    // sit in a vector, so the operation keeps its place between the user and the reason.
    if (!operation.empty()) details.emplace_back(OPERATION_KEY, operationOnTrail(operation));
    details.emplace_back("Reason", reason);
    // Without a holder the user pair stays unset, which marks the entry as nobody's.
    if (held) {
        entry.mutable_useruuidpair()->set_itemuuid(approver.itemUuid);
        entry.mutable_useruuidpair()->set_versionuuid(approver.versionUuid);
    }
    audittrail::setDetailsShownInOrder(entry, details);
    // Even an empty message gives the description its type, so a reader can tell it from the item
    // and version pair that userBlockedEntry packs.
    entry.mutable_description()->PackFrom(at::AuditTrailStatusMessage());
    return entry;
}

// The user pair is left unset, as the block is not the user's own act; the blocked user appears in
// the details and the description instead.
at::AuditTrail userBlockedEntry(const um::User& blocked, const std::string& operation) {
    at::AuditTrail entry = userManagementEntry(at::kUserLocked);
    std::vector<std::pair<std::string, std::string>> details{{"Status", "blocked"},
                                                             {"Full User Name", blocked.fullname()},
                                                             {"User ID", blocked.header().name()},
                                                             {"User UUID", blocked.header().itemuuid()}};
    if (!operation.empty()) details.emplace_back(OPERATION_KEY, operationOnTrail(operation));
    details.emplace_back("Comment", "-");
    audittrail::setDetailsShownInOrder(entry, details);
    proto::korvane::ds::common::ItemVersionUuidPair version;
    version.set_itemuuid(blocked.header().itemuuid());
    // Taken from the header as passed in, so the caller must hand over the user as stored after
    // the block, not the copy read before it.
    version.set_versionuuid(blocked.header().itemversionuuid());
    entry.mutable_description()->PackFrom(version);
    return entry;
}

}  // namespace korvane::usermanagement
