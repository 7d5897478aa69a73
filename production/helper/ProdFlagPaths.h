#pragma once

#include <string>

#include "utils/AppPathConstants.h"

namespace korvane::tools::prod {

// The production flag files that programs and scripts of the device share by name.
inline const std::string EMMC_FLAG_DIRECTORY = "/mnt/emmc_config/prod_flags";
inline const std::string SYSINIT_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-sysinit-performed";
inline const std::string PROVISIONING_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-provisioning-finalized";
inline const std::string ENDTEST_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-endtest-performed";
inline const std::string SWUPDATE_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-swupdate-performed";
inline const std::string FIRMWARE_UPDATE_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-firmware-update-performed";
inline const std::string BULP_CONFIGURED_FLAG = EMMC_FLAG_DIRECTORY + "/.korvane-bulp-configured";
inline const std::string SWUPDATE_ROOTFS_ID_FILE = EMMC_FLAG_DIRECTORY + "/.korvane_swupdate_updated_rootfs_id";
inline const std::string DATA_FLAG_DIRECTORY =
    (utils::DATA_ROOT_ON_TARGET + "/" + utils::INIT_FLAG_DIR_NAME).toStdString();
inline const std::string DB_INITIALIZED_FLAG =
    DATA_FLAG_DIRECTORY + "/" + utils::DB_INITIALIZED_FLAG_FILE_NAME.toStdString();
inline const std::string SD_CARD_INITIALIZED_FLAG = DATA_FLAG_DIRECTORY + "/.korvane-sdcard-initialized";

}  // namespace korvane::tools::prod
