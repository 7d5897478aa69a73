#include "AppDirPermissionVm.h"

#include "logging/Logger.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace korvane::utils {

using korvane::logging::logDebug;
using korvane::logging::logError;

AppDirPermissionVm::Owner AppDirPermissionVm::getTargetOwner() {
    const char* sudoUid = std::getenv("SUDO_UID");
    const char* sudoGid = std::getenv("SUDO_GID");
    if (sudoUid && sudoGid) {
        logDebug() << "Running with sudo - using original user credentials";
        return {static_cast<std::uint32_t>(std::strtoul(sudoUid, nullptr, 10)),
                static_cast<std::uint32_t>(std::strtoul(sudoGid, nullptr, 10))};
    }
    logDebug() << "Running as regular user";
    return {getuid(), getgid()};
}

bool AppDirPermissionVm::getFileStats(const char* path, struct stat& status) {
    if (::stat(path, &status) != 0) {
        logError() << "Failed to get file stats";
        return false;
    }
    return true;
}

bool AppDirPermissionVm::needsOwnershipChange(const char* path, const struct stat& status, const Owner& owner) {
    if (geteuid() == 0) {
        if (status.st_uid != owner.first || status.st_gid != owner.second) return true;
        logDebug() << "File already owned by target user. No change needed.";
        return false;
    }
    if (access(path, W_OK) != 0) {
        logError() << "No write permission to '" << path << "'.";
        return true;
    }
    logDebug() << "Already have write permission to '" << path << "'. No need to change ownership.";
    return false;
}

bool AppDirPermissionVm::changeOwnership(const char* path, const Owner& owner) {
    if (chown(path, owner.first, owner.second) != 0) {
        logError() << "chown failed";
        return false;
    }
    logDebug() << "Ownership changed successfully.";
    if (access(path, W_OK) != 0) {
        logError() << "Warning: Still no write permission after ownership change.";
    } else {
        logDebug() << "Write permission confirmed.";
    }
    return true;
}

bool AppDirPermissionVm::changeOwnershipAppDirVm(const char* path) {
    const Owner owner = getTargetOwner();
    struct stat status {};
    if (!getFileStats(path, status)) return false;
    if (!needsOwnershipChange(path, status, owner)) return false;
    return changeOwnership(path, owner);
}

}  // namespace korvane::utils
