#pragma once

#include "frontend/constants/ApplicationPaths.h"
#include "frontend/constants/BackendSensorTypes.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/constants/CoreNames.h"
#include "frontend/constants/DefaultUser.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/constants/LicenceTexts.h"
#include "frontend/constants/LocalizationDir.h"
#include "frontend/constants/MeasuredValueKinds.h"
#include "frontend/constants/MethodEditorNames.h"
#include "frontend/constants/SensorUnits.h"
#include "frontend/constants/SoftwareUpdateNames.h"
#include "frontend/constants/TlVar.h"
#include "frontend/constants/UserManagementNames.h"

#include <map>
#include <string>

namespace ui = korvane::frontend::constants;
namespace fw = korvane::constants;
namespace fwpaths = korvane::utils;

// Every interface name that stands for a framework object: X(interface name, framework object).
#define KORVANE_UI_REFERENCES(X)                                                                                    \
    X(DEFAULT_USER_UUID, fw::DEFAULT_USER_ID)                                                                       \
    X(SENSOR_SETTINGS_VERSION, fw::SENSOR_SETTINGS_FIRST_VERSION)                                                   \
    X(EXPORT_PREFIX_TOTAL, fw::EXPORT_PREFIX_TOTAL)                                                                 \
    X(EXPORT_PREFIX_CALIBRATION, fw::EXPORT_PREFIX_CALIBRATION)                                                     \
    X(EXPORT_PREFIX_MEASUREMENT, fw::EXPORT_PREFIX_MEASUREMENT)                                                     \
    X(EXPORT_PREFIX_CAL_PH, fw::EXPORT_PREFIX_CAL_PH)                                                               \
    X(EXPORT_PREFIX_CAL_PH_HMK, fw::EXPORT_PREFIX_CAL_PH_HMK)                                                       \
    X(EXPORT_PREFIX_CAL_O2, fw::EXPORT_PREFIX_CAL_O2)                                                               \
    X(EXPORT_PREFIX_CAL_COND, fw::EXPORT_PREFIX_CAL_COND)                                                           \
    X(EXPORT_PREFIX_CAL_TURB, fw::EXPORT_PREFIX_CAL_TURB)                                                           \
    X(EXPORT_PREFIX_AUDIT_TRAIL, fw::EXPORT_PREFIX_AUDIT_TRAIL)                                                     \
    X(DEFAULT_SENSOR_ID, fw::DEFAULT_SENSOR_ID)                                                                     \
    X(DEFAULT_CALIBRATION_RESULT_UUID, fw::DEFAULT_CALIBRATION_RESULT_ID)                                           \
    X(DEFAULT_CALIBRATION_RESULT_VERSION_UUID, fw::DEFAULT_CALIBRATION_RESULT_VERSION_ID)                           \
    X(DEFAULT_CALIBRATION_SETTING_VERSION_UUID, fw::DEFAULT_CALIBRATION_SETTING_VERSION_ID)                         \
    X(DEFAULT_LOGO_SUFFIX, fw::DEFAULT_LOGO_FILE_NAME)                                                              \
    X(LOGO_FILE_NAME, fw::LOGO_FILE_NAME)                                                                           \
    X(REPORT_HEADER_FILE_NAME, fw::REPORT_HEADER_FILE_NAME)                                                         \
    X(REPORT_HEADER_DIR, fw::HOME_REPORT_HEADER_DIR)                                                                \
    X(LOGO_DIR, fw::HOME_LOGO_DIR)                                                                                  \
    X(REPORT_HEADER_IMPORT_DIR, fw::REPORT_HEADER_IMPORT_DIR)                                                       \
    X(TARGET_REPORT_HEADER_DIR, fw::REPORT_HEADER_DIR)                                                              \
    X(TARGET_LOGO_DIR, fw::LOGO_DIR)                                                                                \
    X(DEFAULT_LOGO_DIR, fw::DEFAULT_LOGO_PATH)                                                                      \
    X(REGISTRATION_RULES_POLICY_NAME, fw::POLICY_NAME_REGISTRATION_RULES)                                           \
    X(LOCAL_PASSWORD_RULES_POLICY_NAME, fw::POLICY_NAME_LOCAL_PASSWORD_RULES)                                       \
    X(PERMISSION_SENSOR_MANAGER_API_UUID, fw::PERMISSION_SENSOR_MANAGER_API_ID)                                     \
    X(PERMISSION_SENSOR_MANAGER_API, fw::PERMISSION_SENSOR_MANAGER_API_NAME)                                        \
    X(PERMISSION_API_LOG_EXPORT_UUID, fw::PERMISSION_API_LOG_EXPORT_ID)                                             \
    X(PERMISSION_API_LOG_EXPORT, fw::PERMISSION_API_LOG_EXPORT_NAME)                                                \
    X(PERMISSION_SYSTEM_IMPORT_UUID, fw::PERMISSION_DATA_SYSTEM_IMPORT_ID)                                          \
    X(PERMISSION_SYSTEM_IMPORT, fw::PERMISSION_DATA_SYSTEM_IMPORT_NAME)                                             \
    X(PREDEFINED_CREATED_AT, fw::USER_DEFAULTS_TIMESTAMP)                                                           \
    X(PREDEFINED_VERSION, fw::USER_DEFAULTS_VERSION)                                                                \
    X(PREDEFINED_USER_UUID, fw::DEFAULT_USER_ID)                                                                    \
    X(PREDEFINED_USER_VERSION_UUID, fw::DEFAULT_USER_VERSION_ID)                                                    \
    X(PREDEFINED_USER_NAME, fw::DEFAULT_USER_NAME)                                                                  \
    X(ADMIN_ROLE_UUID, fw::ROLE_ADMIN_ID)                                                                           \
    X(ADMIN_ROLE_VERSION_UUID, fw::ROLE_ADMIN_VERSION_ID)                                                           \
    X(ADMIN_ROLE_NAME, fw::ROLE_ADMIN_NAME)                                                                         \
    X(AUDIT_TRAIL_ROLE_UUID, fw::ROLE_AUDIT_TRAIL_ID)                                                               \
    X(AUDIT_TRAIL_ROLE_VERSION_UUID, fw::ROLE_AUDIT_TRAIL_VERSION_ID)                                               \
    X(AUDIT_TRAIL_ROLE_NAME, fw::ROLE_AUDIT_TRAIL_NAME)                                                             \
    X(LAB_MANAGER_ROLE_UUID, fw::ROLE_LAB_MANAGER_ID)                                                               \
    X(LAB_MANAGER_ROLE_VERSION_UUID, fw::ROLE_LAB_MANAGER_VERSION_ID)                                               \
    X(LAB_MANAGER_ROLE_NAME, fw::ROLE_LAB_MANAGER_NAME)                                                             \
    X(LAB_TECHNICIAN_ROLE_UUID, fw::ROLE_LAB_TECHNICIAN_ID)                                                         \
    X(LAB_TECHNICIAN_ROLE_VERSION_UUID, fw::ROLE_LAB_TECHNICIAN_VERSION_ID)                                         \
    X(LAB_TECHNICIAN_ROLE_NAME, fw::ROLE_LAB_TECHNICIAN_NAME)                                                       \
    X(GUEST_ROLE_UUID, fw::ROLE_GUEST_ID)                                                                           \
    X(GUEST_ROLE_VERSION_UUID, fw::ROLE_GUEST_VERSION_ID)                                                           \
    X(GUEST_ROLE_NAME, fw::ROLE_GUEST_NAME)                                                                         \
    X(REGISTRATION_RULES_POLICY_UUID, fw::REGISTRATION_RULES_POLICY_ID)                                             \
    X(REGISTRATION_RULES_POLICY_VERSION_UUID, fw::REGISTRATION_RULES_POLICY_VERSION_ID)                             \
    X(LOCAL_PASSWORD_RULES_POLICY_UUID, fw::LOCAL_PASSWORD_RULES_POLICY_ID)                                         \
    X(LOCAL_PASSWORD_RULES_POLICY_VERSION_UUID, fw::LOCAL_PASSWORD_RULES_POLICY_VERSION_ID)                         \
    X(PARAMETER_CONDUCTANCE, fw::QUANTITY_CONDUCTANCE_NAME)                                                         \
    X(PARAMETER_CONDUCTIVITY, fw::QUANTITY_CONDUCTIVITY_NAME)                                                       \
    X(PARAMETER_PH, fw::QUANTITY_PH_NAME)                                                                           \
    X(PARAMETER_CONCENTRATION, fw::QUANTITY_CONCENTRATION_NAME)                                                     \
    X(PARAMETER_ORP, fw::QUANTITY_REDOX_POTENTIAL_NAME)                                                             \
    X(UNIT_FNU, fw::QUANTITY_TURBIDITY_FNU_UNIT)                                                                    \
    X(UNIT_NTU, fw::QUANTITY_TURBIDITY_NTU_UNIT)                                                                    \
    X(PARAMETER_RESISTIVITY, fw::QUANTITY_RESISTIVITY_NAME)                                                         \
    X(PARAMETER_TDS, fw::QUANTITY_TDS_NAME)                                                                         \
    X(MEASUREMENT_PROPERTIES_FILE_NAME, fwpaths::MEASUREMENT_PROPERTIES_FILE_NAME)                                  \
    X(SETTINGS_FILE_NAME, fwpaths::TARGET_SETTINGS_FILE_NAME)                                                       \
    X(STORAGE_KIND_USB, fwpaths::STORAGE_LOCATION_USB)                                                              \
    X(STORAGE_KIND_MTP, fwpaths::STORAGE_LOCATION_MTP)                                                              \
    X(APP_DATA_DIR, fwpaths::DATA_ROOT_ON_TARGET)                                                                   \
    X(APP_CONFIG_DIR_NAME, fwpaths::APP_CONFIG_DIR_NAME)                                                            \
    X(SERIAL_PORT_CONFIG_DIR_NAME, fwpaths::SERIAL_PORT_CONFIG_DIR_NAME)                                            \
    X(NETWORK_SHARE_CONFIG_DIR_NAME, fwpaths::NETWORK_SHARE_CONFIG_DIR_NAME)                                        \
    X(TARGET_SETTING_DIR_NAME, fwpaths::TARGET_SETTING_DIR_NAME)                                                    \
    X(INIT_FLAG_DIR_NAME, fwpaths::INIT_FLAG_DIR_NAME)                                                              \
    X(DB_INITIALIZED_FLAG_FILE_NAME, fwpaths::DB_INITIALIZED_FLAG_FILE_NAME)                                        \
    X(DB_RESTORE_FLAG_FILE_NAME, fwpaths::DB_RESTORE_FLAG_FILE_NAME)                                                \
    X(DB_TEMP_DUMP_FILE_NAME, fwpaths::DB_DUMP_FILE_NAME)                                                           \
    X(EXPORT_STORAGE_DIR_NAME, fwpaths::EXPORT_STORAGE_DIR_NAME)                                                    \
    X(TEMP_LOG_DIR, fwpaths::DEBUG_LOG_DIRECTORY)                                                                   \
    X(PREDEFINED_METHOD_NAME, fw::METHOD_DATA_LOGGER_NAME)                                                          \
    X(SUPPORTED_LANGUAGES, fw::SUPPORTED_LOCALES)                                                                   \
    X(PREDEFINED_ITEM_CREATOR_UUID, fw::PREDEFINED_RECORD_CREATOR_ID)                                               \
    X(PREDEFINED_ITEM_CREATED_AT, fw::PREDEFINED_RECORD_TIMESTAMP)                                                  \
    X(PREDEFINED_ITEM_VERSION, fw::PREDEFINED_RECORD_VERSION)                                                       \
    X(O2_CALIBRATION_SETTING_UUID, fw::O2_CALIBRATION_SETTING_ID)                                                   \
    X(O2_CALIBRATION_SETTING_VERSION_UUID, fw::O2_CALIBRATION_SETTING_VERSION_ID)                                   \
    X(COND_CALIBRATION_SETTING_UUID, fw::COND_CALIBRATION_SETTING_ID)                                               \
    X(COND_CALIBRATION_SETTING_VERSION_UUID, fw::COND_CALIBRATION_SETTING_VERSION_ID)                               \
    X(TURB_CALIBRATION_SETTING_UUID, fw::TURB_CALIBRATION_SETTING_ID)                                               \
    X(TURB_CALIBRATION_SETTING_VERSION_UUID, fw::TURB_CALIBRATION_SETTING_VERSION_ID)                               \
    X(AUDIT_TRAIL_SETTINGS_UUID, fw::AUDIT_TRAIL_SETTINGS_ID)                                                       \
    X(DATA_TRANSFER_SETTING_UUID, fw::DATA_TRANSFER_SETTING_ID)                                                     \
    X(OUR_SOUR_METHOD_UUID, fw::METHOD_OUR_SOUR_ID)                                                                 \
    X(OUR_SOUR_METHOD_VERSION_UUID, fw::METHOD_OUR_SOUR_VERSION_ID)                                                 \
    X(FREE_MEASUREMENT_METHOD_UUID, fw::METHOD_FREE_MEASUREMENT_ID)                                                 \
    X(FREE_MEASUREMENT_METHOD_VERSION_UUID, fw::METHOD_FREE_MEASUREMENT_VERSION_ID)                                 \
    X(LYR_CHECK_METHOD_UUID, fw::METHOD_LYR_CHECK_ID)                                                               \
    X(LYR_CHECK_METHOD_VERSION_UUID, fw::METHOD_LYR_CHECK_VERSION_ID)                                               \
    X(DATA_LOGGER_METHOD_UUID, fw::METHOD_DATA_LOGGER_ID)                                                           \
    X(DATA_LOGGER_METHOD_VERSION_UUID, fw::METHOD_DATA_LOGGER_VERSION_ID)                                           \
    X(TlVar::SENSOR_TYPE_PH, fw::SENSOR_TYPE_NAME_PH)                                                               \
    X(TlVar::SENSOR_TYPE_LYR, fw::SENSOR_TYPE_NAME_LYR_OXYGEN)                                                      \
    X(TlVar::SENSOR_TYPE_RALVIX, fw::SENSOR_TYPE_NAME_RALVIX_OXYGEN)                                                \
    X(TlVar::VOLTAGE_KEY, fw::QUANTITY_VOLTAGE_NAME)                                                                \
    X(TlVar::PH_UNIT, fw::QUANTITY_PH_UNIT)                                                                         \
    X(TlVar::CONDUCTIVITY_UNIT_2, fw::QUANTITY_CONDUCTIVITY_UNIT_2)                                                 \
    X(TlVar::RESISTIVITY_UNIT_3, fw::QUANTITY_RESISTIVITY_UNIT_3)                                                   \
    X(TlVar::TDS_UNIT_2, fw::QUANTITY_TDS_UNIT_2)                                                                   \
    X(TlVar::ORP_SYMBOL, fw::QUANTITY_REDOX_POTENTIAL_SYMBOL)                                                       \
    X(TlVar::SHEP_LABEL, fw::QUANTITY_SHE_POTENTIAL_LABEL)                                                          \
    X(TlVar::FNU_UNIT, fw::QUANTITY_TURBIDITY_FNU_UNIT)

// Interface objects of their own, which every source file must see as one object too.
#define KORVANE_UI_OWN_OBJECTS(X)                                                                                   \
    X(GENERAL_MEASUREMENT_TITLE)                                                                                    \
    X(ph_calibration::STATE_IDLE)                                                                                   \
    X(turb_calibration::STATE_INTERNAL_COMMUNICATION_ERROR)                                                         \
    X(UNIT_MICRO_SIEMENS)                                                                                           \
    X(UNIT_MEGAOHM_CM)                                                                                              \
    X(BACKEND_SENSOR_TYPE_PH)                                                                                       \
    X(CHANNEL_SENSOR_PREFIX)                                                                                        \
    X(SENSOR_SLOT_CHANNELS)                                                                                         \
    X(MEASURED_VALUE_KIND_ORP)                                                                                      \
    X(LOCALIZATION_DIR)                                                                                             \
    X(LICENSE_SOURCE_NOTICE)                                                                                        \
    X(UPDATE_STATE_NUMBERS)                                                                                         \
    X(UPDATE_STATUS_FAILED)                                                                                         \
    X(USB_MOUNT_ROOT)                                                                                               \
    X(TlVar::TEMPERATURE_UNIT)

// The address of each interface name as another source file sees it.
std::map<std::string, const void*> addressesSeenBySecondUnit();
