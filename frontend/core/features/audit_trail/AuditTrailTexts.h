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

// A detail's value: the system's own values of a "Status" detail, the known refusals of a "Reason"
// detail, the operations of an "Operation" detail, the unknown user name of a "User ID" detail and
// the mark of an approver the database does not hold and the counts of details the backend did not
// serve in the interface's language, any other value as stored.
QString shownDetailValue(const std::string& name, const std::string& stored);

// A detail's value as the entry's description lists it: an approver's with the detail's name
// before it (name and value as given), any other value alone.
QString describedValue(const std::string& storedName, const QString& name, const QString& value);

// The event column: the product event when there is one, else the label of the platform event
// (a lock is listed under the label of an update).
QString shownEvent(const proto::korvane::ds::audittrail::AuditTrail& entry);

// The user column: the user's name, or the system user for an entry without one; a user the
// database does not hold (the name the entry recorded) is marked so.
QString shownUser(const proto::korvane::ds::audittrail::AuditTrail& entry);
// The same for the list's user column: the mark's words kept on one line.
QString shownUserInRow(const proto::korvane::ds::audittrail::AuditTrail& entry);
// The same in the stored (English) texts, as the CSV export keeps them.
QString storedUser(const proto::korvane::ds::audittrail::AuditTrail& entry);

bool opensDetails(const proto::korvane::ds::audittrail::AuditTrail& entry);

// The entry as printed: its event, item, user and detail names replaced by the shown texts, its
// values as its description lists them.
proto::korvane::ds::audittrail::AuditTrail shownEntry(const proto::korvane::ds::audittrail::AuditTrail& entry);
// The entry as the CSV export keeps it: in the stored texts, with the user as the screen names it
// and the values as its description lists them.
proto::korvane::ds::audittrail::AuditTrail storedEntry(const proto::korvane::ds::audittrail::AuditTrail& entry);

}  // namespace korvane::frontend::audit_trail
