/*
 * Holds the fixed identifiers as shared text constants, mostly in pairs: an item identifier that
 * names the record and a version identifier that names one state of it. Code that inserts a record
 * and code that looks it up must read the same constant, because a changed character makes it a
 * different record.
 */
#pragma once

#include <string>
#include <vector>

// Fixed identifiers of the records that the schema updates and the sensor middleware insert.
namespace korvane::constants {

// Same text as ROLE_ADMIN_ID in the user management defaults, so the two must change together.
inline const std::string PREDEFINED_RECORD_CREATOR_ID = "92b29708-4434-4bf8-93cf-384e53858ab2";
inline const std::string PREDEFINED_RECORD_TIMESTAMP = "2023-12-15T12:09:37+0000";
inline const std::string PREDEFINED_RECORD_VERSION = "1";

inline const std::string O2_CALIBRATION_SETTING_ID = "bbbbbbbb-0000-1000-b000-000000000000";
inline const std::string O2_CALIBRATION_SETTING_VERSION_ID = "b001e79c-466c-47e3-85e9-1abe83b78b01";
// The pH setting PH_SETTING_HMK carries this item identifier too; only the version identifiers
// tell the two apart.
inline const std::string COND_CALIBRATION_SETTING_ID = "bbbbbbbb-0000-1000-c000-000000000000";
inline const std::string COND_CALIBRATION_SETTING_VERSION_ID = "18ff3007-419e-4d89-b9c8-be1317d743d5";
inline const std::string TURB_CALIBRATION_SETTING_ID = "bbbbbbbb-0000-1000-d000-000000000000";
inline const std::string TURB_CALIBRATION_SETTING_VERSION_ID = "3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47";
// These two records carry no version identifier.
inline const std::string AUDIT_TRAIL_SETTINGS_ID = "cccccccc-0000-1000-e000-000000000000";
inline const std::string DATA_TRANSFER_SETTING_ID = "f8c8c8c8-b1a2-4d3e-9a5f-6c7d8e9f0a1b";

// DEFAULT_USER_ID has this same text, so an identifier is unique only within its own kind of
// record.
inline const std::string METHOD_OUR_SOUR_ID = "dddddddd-0000-1000-a000-000000000000";
inline const std::string METHOD_OUR_SOUR_VERSION_ID = "300777a5-3c2f-4814-a6ab-96760d431dc6";
inline const std::string METHOD_FREE_MEASUREMENT_ID = "dddddddd-0000-1000-b000-000000000000";
inline const std::string METHOD_FREE_MEASUREMENT_VERSION_ID = "b3a4bfb3-4f9f-46b3-9cf8-b1d52e9e9a76";
inline const std::string METHOD_LYR_CHECK_ID = "dddddddd-0000-1000-c000-000000000000";
inline const std::string METHOD_LYR_CHECK_VERSION_ID = "9c7f5a13-2f84-4f9a-bb2a-3b8e5b7f4b21";
inline const std::string METHOD_DATA_LOGGER_ID = "dddddddd-0000-1000-d000-000000000000";
inline const std::string METHOD_DATA_LOGGER_VERSION_ID = "6a0e2c5d-91b4-4f37-a8d2-3c71e9f0b54a";
inline const std::string METHOD_DATA_LOGGER_NAME = "Data Logger";

// Written with an underscore: "en-US" does not equal "en_US".
inline const std::vector<std::string> SUPPORTED_LOCALES = {"en_US", "de_DE", "fr_FR", "es_ES"};

} // namespace korvane::constants
