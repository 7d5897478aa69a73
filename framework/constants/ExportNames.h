/*
 * Supplies the fixed pieces from which report and export names and asset paths are put together,
 * along with identifiers used as defaults. The pieces are plain strings, so separators such as the
 * trailing underscore of a prefix or the leading slash of a file name are part of the value.
 */
#pragma once

#include <string>

// Name prefixes of reports and exports, placeholder identifiers and report asset locations.
namespace korvane::constants {

inline const std::string SENSOR_SETTINGS_FIRST_VERSION = "1";

inline const std::string EXPORT_PREFIX_TOTAL = "Total-export_";
inline const std::string EXPORT_PREFIX_CALIBRATION = "Calibration_";
inline const std::string EXPORT_PREFIX_MEASUREMENT = "Measurement_";
inline const std::string EXPORT_PREFIX_CAL_PH = "Cal_pH_";
// Begins with the whole of the plain pH prefix, so code that tells the two apart by prefix has to
// test this longer one first.
inline const std::string EXPORT_PREFIX_CAL_PH_HMK = "Cal_pH_HMK_";
inline const std::string EXPORT_PREFIX_CAL_O2 = "Cal_O2_";
inline const std::string EXPORT_PREFIX_CAL_COND = "Cal_COND_";
inline const std::string EXPORT_PREFIX_CAL_TURB = "Cal_TURB_";
inline const std::string EXPORT_PREFIX_AUDIT_TRAIL = "AuditTrail-export_";
// The oxygen-uptake method: its results export as JSON only.
inline const std::string OXYGEN_UPTAKE_METHOD_NAME = "Our and Sour";

// The three placeholders below differ only in their fourth group: a000, b000 and c000.
inline const std::string DEFAULT_SENSOR_ID = "aaaaaaaa-0000-4000-a000-000000000000";
inline const std::string DEFAULT_CALIBRATION_RESULT_ID = "aaaaaaaa-0000-4000-b000-000000000000";
inline const std::string DEFAULT_CALIBRATION_RESULT_VERSION_ID = "aaaaaaaa-0000-4000-c000-000000000000";
inline const std::string DEFAULT_CALIBRATION_SETTING_VERSION_ID = "481eb69d-a238-4ad2-9b29-a4663d284580";

inline const std::string LOGO_DIR = "/media/data/.app/logo";
// The leading slash joins it to the directory: LOGO_DIR + LOGO_FILE_NAME gives
// /media/data/.app/logo/logo.jpeg.
inline const std::string LOGO_FILE_NAME = "/logo.jpeg";
inline const std::string DEFAULT_LOGO_PATH = "/usr/share/korvane/logo";
inline const std::string DEFAULT_LOGO_FILE_NAME = "";
inline const std::string REPORT_HEADER_DIR = "/media/data/.app/report-header";
inline const std::string REPORT_HEADER_FILE_NAME = "/header.json";
inline const std::string HOME_LOGO_DIR = "/.app/logo";
inline const std::string HOME_REPORT_HEADER_DIR = "/.app/report-header";
inline const std::string REPORT_HEADER_IMPORT_DIR = "/korvane-import/report-header";

} // namespace korvane::constants
