#pragma once

#include "utils/AppPathConstants.h"

#include <QString>

// Names of the application directory tree that AppPaths composes its paths from, the storage
// kinds and two property files. The product directory names are PRODUCT_CONFIG_DIR_NAME and
// PRODUCT_LOCAL_CONFIG_DIR_NAME of utils/AppPathConstants.h, set once by AppPaths::configure.
namespace korvane::frontend::constants {

using korvane::utils::MEASUREMENT_PROPERTIES_FILE_NAME;
inline const QString& SETTINGS_FILE_NAME = korvane::utils::TARGET_SETTINGS_FILE_NAME;
inline const QString& STORAGE_KIND_USB = korvane::utils::STORAGE_LOCATION_USB;
inline const QString& STORAGE_KIND_MTP = korvane::utils::STORAGE_LOCATION_MTP;

inline const QString& APP_DATA_DIR = korvane::utils::DATA_ROOT_ON_TARGET;
using korvane::utils::APP_CONFIG_DIR_NAME;
using korvane::utils::SERIAL_PORT_CONFIG_DIR_NAME;
using korvane::utils::NETWORK_SHARE_CONFIG_DIR_NAME;
using korvane::utils::TARGET_SETTING_DIR_NAME;
using korvane::utils::INIT_FLAG_DIR_NAME;
using korvane::utils::DB_INITIALIZED_FLAG_FILE_NAME;
using korvane::utils::DB_RESTORE_FLAG_FILE_NAME;
inline const QString& DB_TEMP_DUMP_FILE_NAME = korvane::utils::DB_DUMP_FILE_NAME;
using korvane::utils::EXPORT_STORAGE_DIR_NAME;
inline const QString& TEMP_LOG_DIR = korvane::utils::DEBUG_LOG_DIRECTORY;

}  // namespace korvane::frontend::constants
