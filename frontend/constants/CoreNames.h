#pragma once

#include "constants/ExportNames.h"

#include <string>

// Export file-name prefixes, the backend's default record identifiers and the report assets.
namespace korvane::frontend::constants {

inline const std::string& SENSOR_SETTINGS_VERSION = korvane::constants::SENSOR_SETTINGS_FIRST_VERSION;

using korvane::constants::EXPORT_PREFIX_TOTAL;
using korvane::constants::EXPORT_PREFIX_CALIBRATION;
using korvane::constants::EXPORT_PREFIX_MEASUREMENT;
using korvane::constants::EXPORT_PREFIX_CAL_PH;
using korvane::constants::EXPORT_PREFIX_CAL_PH_HMK;
using korvane::constants::EXPORT_PREFIX_CAL_O2;
using korvane::constants::EXPORT_PREFIX_CAL_COND;
using korvane::constants::EXPORT_PREFIX_CAL_TURB;
using korvane::constants::EXPORT_PREFIX_AUDIT_TRAIL;

using korvane::constants::DEFAULT_SENSOR_ID;
inline const std::string& DEFAULT_CALIBRATION_RESULT_UUID = korvane::constants::DEFAULT_CALIBRATION_RESULT_ID;
inline const std::string& DEFAULT_CALIBRATION_RESULT_VERSION_UUID =
    korvane::constants::DEFAULT_CALIBRATION_RESULT_VERSION_ID;
inline const std::string& DEFAULT_CALIBRATION_SETTING_VERSION_UUID =
    korvane::constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID;

inline const std::string GENERAL_MEASUREMENT_TITLE = "General measurement";

// Report assets, joined by plain concatenation. REPORT_HEADER_DIR and LOGO_DIR follow the data
// root (the home directory off the instrument); the TARGET_ ones are the instrument's full paths.
inline const std::string& DEFAULT_LOGO_SUFFIX = korvane::constants::DEFAULT_LOGO_FILE_NAME;
using korvane::constants::LOGO_FILE_NAME;
using korvane::constants::REPORT_HEADER_FILE_NAME;
inline const std::string& REPORT_HEADER_DIR = korvane::constants::HOME_REPORT_HEADER_DIR;
inline const std::string& LOGO_DIR = korvane::constants::HOME_LOGO_DIR;
using korvane::constants::REPORT_HEADER_IMPORT_DIR;
inline const std::string& TARGET_REPORT_HEADER_DIR = korvane::constants::REPORT_HEADER_DIR;
inline const std::string& TARGET_LOGO_DIR = korvane::constants::LOGO_DIR;
inline const std::string& DEFAULT_LOGO_DIR = korvane::constants::DEFAULT_LOGO_PATH;

}  // namespace korvane::frontend::constants
