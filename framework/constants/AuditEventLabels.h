/*
 * Gives each kind of audit event one shared text, so code that writes the trail and code that
 * reads it use the same spelling. The constants are inline, so the files that include them share
 * one object instead of each holding a copy. Rows already stored keep their text, so rewording a
 * label leaves old and new rows of the same event with different labels.
 */
#pragma once

#include <string>

// Labels stored in the event column of the audit trail and printed by its exports.
namespace korvane::constants {

inline const std::string AUDIT_EVENT_USER_CREATED = "User Created";
inline const std::string AUDIT_EVENT_USER_UPDATED = "User Updated";
inline const std::string AUDIT_EVENT_USER_LOCKED = "User Locked";
inline const std::string AUDIT_EVENT_ROLE_CREATED = "Role Created";
inline const std::string AUDIT_EVENT_ROLE_CHANGED = "Role Changed";
inline const std::string AUDIT_EVENT_ROLE_DELETED = "Role Deleted";
inline const std::string AUDIT_EVENT_LOGOUT = "Logout";
inline const std::string AUDIT_EVENT_LOGIN = "Login";
inline const std::string AUDIT_EVENT_SETTINGS_CHANGED = "Settings Changed";
// This text also ends the role, settings and rule labels, such as "Role Changed". Compare whole
// labels, as a search for a part would match those too.
inline const std::string AUDIT_EVENT_CHANGED = "Changed";
inline const std::string AUDIT_EVENT_STARTED = "Started";
inline const std::string AUDIT_EVENT_REGISTRATION_RULE_CHANGED = "Registration Rule Changed";
inline const std::string AUDIT_EVENT_LOCAL_PASSWORD_RULE_CHANGED = "Local Password Rule Changed";
inline const std::string AUDIT_EVENT_AUDIT_TRAIL = "Audit Trail";
inline const std::string AUDIT_EVENT_BUFFER_IMPORTED = "Buffer Imported";
inline const std::string AUDIT_EVENT_BUFFER_EXPORTED = "Buffer Exported";
inline const std::string AUDIT_EVENT_SYSTEM_IMPORTED = "System Imported";
inline const std::string AUDIT_EVENT_SYSTEM_EXPORTED = "System Exported";
inline const std::string AUDIT_EVENT_METHOD_IMPORTED = "Method Imported";
inline const std::string AUDIT_EVENT_METHOD_EXPORTED = "Method Exported";
inline const std::string AUDIT_EVENT_ERROR = "Error";
inline const std::string AUDIT_EVENT_SOFTWARE_UPDATE = "Software Update";
inline const std::string AUDIT_EVENT_INTERNAL_LOG_EXPORTED = "Internal Log Exported";
inline const std::string AUDIT_EVENT_INTERNAL_LOG_IMPORTED = "Internal Log Imported";
inline const std::string AUDIT_EVENT_UNKNOWN = "Unknown";

// Registered as an event of its own: a system import the backend refused.
inline const std::string AUDIT_EVENT_SYSTEM_IMPORT_REFUSED = "System Import Refused";

} // namespace korvane::constants
