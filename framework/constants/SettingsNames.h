#pragma once

#include <string>

// Names under which the settings records are stored ("settings_name" column).
// Compared exactly: case-sensitive, whole text.
namespace korvane::constants {

inline const std::string DATE_TIME_SETTINGS = "DateTimeSettings";
inline const std::string USER_MANAGEMENT_SETTINGS = "UserManagementSettings";
inline const std::string KEYBOARD_LAYOUT_SETTINGS = "KeyboardLayoutSettings";
inline const std::string NETWORK_SETTINGS = "NetworkSettings";
inline const std::string AUDIT_TRAIL_SETTINGS = "AuditTrailSettings";
inline const std::string SYSTEM_EXPORT_SETTINGS = "SystemExportSettings";
inline const std::string DISPLAY_SCREEN_SETTINGS = "DisplayScreenSettings";
inline const std::string CSV_EXPORT_SETTINGS = "CsvExportSettings";
inline const std::string LANGUAGE_SETTINGS = "LanguageSettings";

} // namespace korvane::constants
