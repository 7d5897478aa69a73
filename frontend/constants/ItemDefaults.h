/*
 * Gives the framework's predefined record values the names the interface code uses. The constants
 * are references bound to korvane::constants, so a text is changed there and not here. Calibration
 * settings and methods come as pairs, one identifier for the item and one for its version, and the
 * two must not be interchanged.
 */
#pragma once

#include "constants/PredefinedRecords.h"

#include <string>
#include <vector>

// The predefined settings items and methods the backend creates on first start, and the
// languages the interface offers.
namespace korvane::frontend::constants {

// The name of the method that DATA_LOGGER_METHOD_UUID identifies; the other three methods have
// only identifiers here.
inline const std::string& PREDEFINED_METHOD_NAME = korvane::constants::METHOD_DATA_LOGGER_NAME;
// In the order in which the languages are offered.
inline const std::vector<std::string>& SUPPORTED_LANGUAGES = korvane::constants::SUPPORTED_LOCALES;
// Creator, time and version text are single values, so they cannot tell one predefined record from
// another; the identifiers below do that. User-management records have their own time and version
// in UserManagementNames.h.
inline const std::string& PREDEFINED_ITEM_CREATOR_UUID = korvane::constants::PREDEFINED_RECORD_CREATOR_ID;
inline const std::string& PREDEFINED_ITEM_CREATED_AT = korvane::constants::PREDEFINED_RECORD_TIMESTAMP;
inline const std::string& PREDEFINED_ITEM_VERSION = korvane::constants::PREDEFINED_RECORD_VERSION;
// O2, conductivity and turbidity each have a setting here; pH has none.
inline const std::string& O2_CALIBRATION_SETTING_UUID = korvane::constants::O2_CALIBRATION_SETTING_ID;
inline const std::string& O2_CALIBRATION_SETTING_VERSION_UUID = korvane::constants::O2_CALIBRATION_SETTING_VERSION_ID;
inline const std::string& COND_CALIBRATION_SETTING_UUID = korvane::constants::COND_CALIBRATION_SETTING_ID;
inline const std::string& COND_CALIBRATION_SETTING_VERSION_UUID =
    korvane::constants::COND_CALIBRATION_SETTING_VERSION_ID;
inline const std::string& TURB_CALIBRATION_SETTING_UUID = korvane::constants::TURB_CALIBRATION_SETTING_ID;
inline const std::string& TURB_CALIBRATION_SETTING_VERSION_UUID =
    korvane::constants::TURB_CALIBRATION_SETTING_VERSION_ID;
// These two settings have one identifier each and no version identifier here.
inline const std::string& AUDIT_TRAIL_SETTINGS_UUID = korvane::constants::AUDIT_TRAIL_SETTINGS_ID;
inline const std::string& DATA_TRANSFER_SETTING_UUID = korvane::constants::DATA_TRANSFER_SETTING_ID;
// Same text as DEFAULT_USER_UUID, another object: the two name records of different kinds.
inline const std::string& OUR_SOUR_METHOD_UUID = korvane::constants::METHOD_OUR_SOUR_ID;
inline const std::string& OUR_SOUR_METHOD_VERSION_UUID = korvane::constants::METHOD_OUR_SOUR_VERSION_ID;
inline const std::string& FREE_MEASUREMENT_METHOD_UUID = korvane::constants::METHOD_FREE_MEASUREMENT_ID;
inline const std::string& FREE_MEASUREMENT_METHOD_VERSION_UUID =
    korvane::constants::METHOD_FREE_MEASUREMENT_VERSION_ID;
inline const std::string& LYR_CHECK_METHOD_UUID = korvane::constants::METHOD_LYR_CHECK_ID;
inline const std::string& LYR_CHECK_METHOD_VERSION_UUID = korvane::constants::METHOD_LYR_CHECK_VERSION_ID;
inline const std::string& DATA_LOGGER_METHOD_UUID = korvane::constants::METHOD_DATA_LOGGER_ID;
inline const std::string& DATA_LOGGER_METHOD_VERSION_UUID = korvane::constants::METHOD_DATA_LOGGER_VERSION_ID;

}  // namespace korvane::frontend::constants
