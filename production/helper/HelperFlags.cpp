#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Helper.h"
#include "HelperChild.h"
#include "utils/AppPathConstants.h"

namespace korvane::tools::prod {

namespace {

const std::string kEmmcFlagDirectory = "/mnt/emmc_config/prod_flags/";
const std::string kSysinitFlag = kEmmcFlagDirectory + ".korvane-sysinit-performed";
const std::string kProvisioningFlag = kEmmcFlagDirectory + ".korvane-provisioning-finalized";
const std::string kEndtestFlag = kEmmcFlagDirectory + ".korvane-endtest-performed";
const std::string kSwupdateFlag = kEmmcFlagDirectory + ".korvane-swupdate-performed";
const std::string kFirmwareUpdateFlag = kEmmcFlagDirectory + ".korvane-firmware-update-performed";
const std::string kBulpConfiguredFlag = kEmmcFlagDirectory + ".korvane-bulp-configured";
const std::string kSwupdateRootfsIdFile = kEmmcFlagDirectory + ".korvane_swupdate_updated_rootfs_id";
const std::string kDataFlagDirectory =
    (utils::DATA_ROOT_ON_TARGET + "/" + utils::INIT_FLAG_DIR_NAME + "/").toStdString();
const std::string kDbInitializedFlag = kDataFlagDirectory + utils::DB_INITIALIZED_FLAG_FILE_NAME.toStdString();
const std::string kSdCardInitializedFlag = kDataFlagDirectory + ".korvane-sdcard-initialized";
const std::string kMmcblk1Device = "/dev/mmcblk1";

bool flagExists(const std::string& fixedPath) {
    std::error_code error;
    return std::filesystem::exists(Helper::RootedPath(fixedPath), error);
}

// Creates (or truncates) the empty flag file with the process's default mode.
bool createFlag(const std::string& fixedPath) {
    const int fd = open(Helper::RootedPath(fixedPath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool createFlagSynced(const std::string& fixedPath) {
    if (!createFlag(fixedPath)) return false;
    Helper::SyncFilesystems();
    return true;
}

}  // namespace

bool Helper::ReadFileToString(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    out = content.str();
    return true;
}

bool Helper::RemoveFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::remove(path, error) && !error;
}

void Helper::SyncFilesystems() { RunAsRoot("sync", {}, -1); }

bool Helper::IsSysinitPerformed() { return flagExists(kSysinitFlag); }
bool Helper::SetSysinitPerformed() { return createFlagSynced(kSysinitFlag); }
bool Helper::IsProvisioningFinalized() { return flagExists(kProvisioningFlag); }
bool Helper::SetProvisioningFinalized() { return createFlagSynced(kProvisioningFlag); }
bool Helper::IsEndtestPerformed() { return flagExists(kEndtestFlag); }
bool Helper::SetEndtestPerformed() { return createFlagSynced(kEndtestFlag); }
bool Helper::IsSwupdatePerformed() { return flagExists(kSwupdateFlag); }
bool Helper::SetSwupdatePerformed() { return createFlagSynced(kSwupdateFlag); }
bool Helper::IsFirmwareUpdatePerformed() { return flagExists(kFirmwareUpdateFlag); }
bool Helper::SetFirmwareUpdatePerformed() { return createFlag(kFirmwareUpdateFlag); }
bool Helper::IsFirmwareUpdatePerformed(const std::string& board) {
    return flagExists(kFirmwareUpdateFlag + "_" + board);
}
bool Helper::SetFirmwareUpdatePerformed(const std::string& board) {
    return createFlag(kFirmwareUpdateFlag + "_" + board);
}
bool Helper::IsBulpConfigured() { return flagExists(kBulpConfiguredFlag); }
bool Helper::SetBulpConfigured() { return createFlag(kBulpConfiguredFlag); }
bool Helper::IsDbInitialized() { return flagExists(kDbInitializedFlag); }
bool Helper::IsSdCardInitialized() { return flagExists(kSdCardInitializedFlag); }
bool Helper::HasMmcblk1Device() { return flagExists(kMmcblk1Device); }

bool Helper::HasSwupdateUpdatedRootfsId() { return flagExists(kSwupdateRootfsIdFile); }

bool Helper::WriteSwupdateUpdatedRootfsId(const QString& id) {
    std::ofstream out(RootedPath(kSwupdateRootfsIdFile), std::ios::trunc);
    if (!out) return false;
    out << id.toStdString();
    out.close();
    SyncFilesystems();
    return true;
}

bool Helper::ClearSwupdateUpdatedRootfsId() {
    if (!RemoveFile(RootedPath(kSwupdateRootfsIdFile))) return false;
    SyncFilesystems();
    return true;
}

std::optional<std::string> Helper::ReadSwupdateUpdatedRootfsId() {
    std::string content;
    if (!ReadFileToString(RootedPath(kSwupdateRootfsIdFile), content)) return std::nullopt;
    return Trim(content);
}

}  // namespace korvane::tools::prod
