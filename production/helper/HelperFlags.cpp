#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Helper.h"
#include "HelperChild.h"
#include "ProdFlagPaths.h"

namespace korvane::tools::prod {

namespace {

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

bool Helper::IsSysinitPerformed() { return flagExists(SYSINIT_FLAG); }
bool Helper::SetSysinitPerformed() { return createFlagSynced(SYSINIT_FLAG); }
bool Helper::IsProvisioningFinalized() { return flagExists(PROVISIONING_FLAG); }
bool Helper::SetProvisioningFinalized() { return createFlagSynced(PROVISIONING_FLAG); }
bool Helper::IsEndtestPerformed() { return flagExists(ENDTEST_FLAG); }
bool Helper::SetEndtestPerformed() { return createFlagSynced(ENDTEST_FLAG); }
bool Helper::IsSwupdatePerformed() { return flagExists(SWUPDATE_FLAG); }
bool Helper::SetSwupdatePerformed() { return createFlagSynced(SWUPDATE_FLAG); }
bool Helper::IsFirmwareUpdatePerformed() { return flagExists(FIRMWARE_UPDATE_FLAG); }
bool Helper::SetFirmwareUpdatePerformed() { return createFlag(FIRMWARE_UPDATE_FLAG); }
bool Helper::IsFirmwareUpdatePerformed(const std::string& board) {
    return flagExists(FIRMWARE_UPDATE_FLAG + "_" + board);
}
bool Helper::SetFirmwareUpdatePerformed(const std::string& board) {
    return createFlag(FIRMWARE_UPDATE_FLAG + "_" + board);
}
bool Helper::IsBulpConfigured() { return flagExists(BULP_CONFIGURED_FLAG); }
bool Helper::SetBulpConfigured() { return createFlag(BULP_CONFIGURED_FLAG); }
bool Helper::IsDbInitialized() { return flagExists(DB_INITIALIZED_FLAG); }
bool Helper::IsSdCardInitialized() { return flagExists(SD_CARD_INITIALIZED_FLAG); }
bool Helper::HasMmcblk1Device() { return flagExists(kMmcblk1Device); }

bool Helper::HasSwupdateUpdatedRootfsId() { return flagExists(SWUPDATE_ROOTFS_ID_FILE); }

bool Helper::WriteSwupdateUpdatedRootfsId(const QString& id) {
    std::ofstream out(RootedPath(SWUPDATE_ROOTFS_ID_FILE), std::ios::trunc);
    if (!out) return false;
    out << id.toStdString();
    out.close();
    SyncFilesystems();
    return true;
}

bool Helper::ClearSwupdateUpdatedRootfsId() {
    if (!RemoveFile(RootedPath(SWUPDATE_ROOTFS_ID_FILE))) return false;
    SyncFilesystems();
    return true;
}

std::optional<std::string> Helper::ReadSwupdateUpdatedRootfsId() {
    std::string content;
    if (!ReadFileToString(RootedPath(SWUPDATE_ROOTFS_ID_FILE), content)) return std::nullopt;
    return Trim(content);
}

}  // namespace korvane::tools::prod
