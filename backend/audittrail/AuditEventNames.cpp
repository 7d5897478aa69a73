/*
 * Turns event kinds into stored labels and back, and fills a record's description from the message
 * packed in an entry. A lock is written under the update's label, so the label alone can't tell
 * the two apart.
 */
#include "audittrail/AuditEventNames.h"

#include "datastructures/AuditEventLabels.h"
#include "datastructures/ProtoAny.h"
#include "datastructures/ProtoJson.h"
#include "entities/UserManagement.h"

namespace korvane::audittrail {

namespace at = proto::korvane::ds::audittrail;

void auditEventName(const at::EventType& event, std::string& label) {
    label = datastructures::auditEventLabel(event == at::kUserLocked ? at::kUserUpdate : event);
}

bool auditEventFromName(at::EventType& event, const std::string& label) {
    const auto found = datastructures::auditEventFromLabel(label);
    if (!found) return false;
    event = *found;
    return true;
}

void setDescriptionFromAny(const at::AuditTrail& entry, const std::shared_ptr<Audit_trail>& record) {
    // The null check guards the dereference at the end; an empty type URL means nothing was
    // packed.
    if (!record || entry.description().type_url().empty()) return;
    const auto message = datastructures::unpackAnyByTypeName(entry.description());
    if (!message) return;
    if (auto json = datastructures::messageToJson(*message, datastructures::JsonForm::Compact))
        record->setdescription(*json);
}

}  // namespace korvane::audittrail
