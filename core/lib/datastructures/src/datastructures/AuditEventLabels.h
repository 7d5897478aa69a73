#pragma once

#include "constants/AuditEventLabels.h"

#include "korvane_datastructures_audittrail.pb.h"

#include <google/protobuf/descriptor.h>

#include <optional>
#include <string>

namespace korvane::datastructures {

// Label stored for every value that has none.
inline const std::string& UNKNOWN_AUDIT_EVENT_LABEL = constants::AUDIT_EVENT_UNKNOWN;

// The label of a platform event number; "Unknown" for a number without one.
std::string auditEventLabel(int event);

// The platform event of a stored label; nothing for any other text, "Unknown" included.
std::optional<proto::korvane::ds::audittrail::EventType> auditEventFromLabel(const std::string& label);

// The event text an entry is stored under: its product event when it names one, else the
// label of its platform event.
std::string storedEventLabel(const proto::korvane::ds::audittrail::AuditTrail& entry);

// Sets event and product_event of an entry read back from its stored label.
void applyStoredEventLabel(proto::korvane::ds::audittrail::AuditTrail& entry, const std::string& label);

// The message type that the description of a platform event is read back as; null for the
// events whose replies carry no description.
const google::protobuf::Descriptor* platformDescriptionType(int event);

}  // namespace korvane::datastructures
