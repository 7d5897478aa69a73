#pragma once

#include "korvane_datastructures_audittrail.pb.h"

#include <memory>
#include <string>

class Audit_trail;

// The labels under which the audit trail stores platform events, and the description column.
namespace korvane::audittrail {

// The stored label of a kind of event; a lock is stored as "User Updated", a kind without a
// label as "Unknown".
void auditEventName(const proto::korvane::ds::audittrail::EventType& event, std::string& label);

// True and the kind written to event when the label names one (exact comparison); false and
// event untouched otherwise ("Unknown" names none).
bool auditEventFromName(proto::korvane::ds::audittrail::EventType& event, const std::string& label);

// The record's description: the compact JSON of the message packed in the entry's description,
// when its type is linked in and the value unpacks; otherwise left as it was.
void setDescriptionFromAny(const proto::korvane::ds::audittrail::AuditTrail& entry,
                           const std::shared_ptr<Audit_trail>& record);

}  // namespace korvane::audittrail
