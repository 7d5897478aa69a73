#pragma once

#include "korvane_datastructures_audittrail.pb.h"

#include <QString>

#include <string>

// What the screen and the printed audit trail show for the texts stored with an entry: each known
// event, item and detail name, the system's own status values and the system user in the
// interface's language, any other text as it is stored. The stored entries themselves keep their
// English texts.
namespace korvane::frontend::audit_trail {

// The items of the audit trail's own entries; their rows open no details.
inline constexpr const char* kDeviceStartedItem = "Device started";
inline constexpr const char* kActivationItem = "Audit Trail Activation";

QString shownText(const std::string& stored);

// A detail's value: the system's own values of a "Status" detail and the known import refusals of
// a "Reason" detail in the interface's language, any other value as stored.
QString shownDetailValue(const std::string& name, const std::string& stored);

// The event column: the product event when there is one, else the label of the platform event
// (a lock is listed under the label of an update).
QString shownEvent(const proto::korvane::ds::audittrail::AuditTrail& entry);

// The user column: the user's name, or the system user for an entry without one; a user the
// database does not hold (the name the entry recorded) is marked so.
QString shownUser(const proto::korvane::ds::audittrail::AuditTrail& entry);
// The same in the stored (English) texts, as the CSV export keeps them.
QString storedUser(const proto::korvane::ds::audittrail::AuditTrail& entry);

bool opensDetails(const proto::korvane::ds::audittrail::AuditTrail& entry);

// The entry as printed: its event, item, user and detail names replaced by the shown texts.
proto::korvane::ds::audittrail::AuditTrail shownEntry(const proto::korvane::ds::audittrail::AuditTrail& entry);

}  // namespace korvane::frontend::audit_trail
