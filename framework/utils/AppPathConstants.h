#pragma once

#include <QString>

// The fixed names of the application directory tree, shared by every service.
namespace korvane::utils {

inline const QString DATA_ROOT_ON_TARGET = "/media/data";
inline const QString APP_CONFIG_DIR_NAME = ".app";
// Defaults until AppPaths::configure names the running product's directories.
inline QString PRODUCT_CONFIG_DIR_NAME = "korvane-trellium";
inline QString PRODUCT_LOCAL_CONFIG_DIR_NAME = "korvane-trellium-local";
inline const QString SERIAL_PORT_CONFIG_DIR_NAME = "spconfig";
inline const QString NETWORK_SHARE_CONFIG_DIR_NAME = "nsconfig";
inline const QString TARGET_SETTING_DIR_NAME = "targetSetting";
inline const QString INIT_FLAG_DIR_NAME = "prod_flags";
inline const QString DB_INITIALIZED_FLAG_FILE_NAME = ".korvane-db-initialized";
inline const QString DB_RESTORE_FLAG_FILE_NAME = ".korvane-db-data-restore-needed";
inline const QString DB_DUMP_FILE_NAME = "korvane-database-temp.dump";
inline const QString EXPORT_STORAGE_DIR_NAME = "storage_box";
inline const QString DEBUG_LOG_DIRECTORY = "/tmp/korvane/log";
inline const QString LOG_DIRECTORY_ON_TARGET = "/home/instrument/";

// Kept by the backend's sensor-manager client in the configuration directory's "vex-sensor".
inline const QString MEASUREMENT_PROPERTIES_FILE_NAME = "measurement.properties";
// The touch interface's storage-location selections, in the target-setting directory.
inline const QString TARGET_SETTINGS_FILE_NAME = "settings.ini";
// Storage locations of the scheduled system export.
inline const QString STORAGE_LOCATION_USB = "USB";
inline const QString STORAGE_LOCATION_MTP = "MTP";

}  // namespace korvane::utils
