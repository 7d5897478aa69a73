#include "ImageVersionCommands.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>

#include "CommandRegistry.h"
#include "logging/Logger.h"
#include "systeminfo/SystemInfoPaths.h"
#include "systeminfo/TrelliumSystemInfo.h"

namespace korvane::tools::prod {

namespace fs = std::filesystem;

namespace {

const std::string kRootPartitionA = "/dev/mmcblk2p5";
const std::string kRootPartitionB = "/dev/mmcblk2p6";
// Below a private directory, so that no planted link can redirect the mount.
const std::string kMountParent = "/run/kvn-endtest";
const std::string kMountPoint = kMountParent + "/image_version";
const std::string kMountOptions = "ro,nosuid,nodev,noexec";
const std::string kManifestPrefix = ".prodswpack-manifest-";

bool ownedByUs(const struct stat& status) { return status.st_uid == 0 || status.st_uid == geteuid(); }

// A real directory (no link) of ours that nobody else may change; private also closes it to reading.
bool isOurDirectory(const std::string& path, bool privateToUs) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !ownedByUs(status)) return false;
    const mode_t closed = privateToUs ? (S_IRWXG | S_IRWXO) : (S_IWGRP | S_IWOTH);
    return (status.st_mode & closed) == 0;
}

bool ensureDirectory(const std::string& path, mode_t mode, bool privateToUs) {
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    return isOurDirectory(path, privateToUs);
}

std::optional<std::string> imageVersionIn(const std::string& releaseDirectory) {
    TrelliumSystemInfo info(releaseDirectory);
    info.load();
    return info.getImageVersion();
}

}  // namespace

GetImageVersionCmdHandler::GetImageVersionCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus GetImageVersionCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    const auto version = imageVersionIn(Helper::RootedPath(systeminfo::RELEASE_DIRECTORY));
    if (!version) return Helper::CreateErrorStatus(GetName(), "Failed to get image version");
    return Helper::CreateSuccessStatus(GetName(), *version);
}

GetImageVersionInactiveCmdHandler::GetImageVersionInactiveCmdHandler()
    : BaseCmdHandler("GET_IMAGE_VERSION_INACTIVE", CommandRegistry::HelpText("GET_IMAGE_VERSION_INACTIVE")) {}

CmdExeStatus GetImageVersionInactiveCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    const std::string parent = Helper::RootedPath(kMountParent);
    const std::string mountPoint = Helper::RootedPath(kMountPoint);
    fs::create_directories(fs::path(parent).parent_path());
    const bool existed = fs::exists(fs::symlink_status(mountPoint));
    if (!ensureDirectory(parent, 0700, true) || !ensureDirectory(mountPoint, 0755, false)) {
        return Helper::CreateErrorStatus(GetName(), "Failed to create tmp directory");
    }
    if (existed) Helper::Unmount(mountPoint);  // a mount left by an interrupted run

    std::string failure = "Failed to get image version.";
    const auto version = readInactiveVersion(mountPoint, failure);
    rmdir(mountPoint.c_str());
    if (!version) return Helper::CreateErrorStatus(GetName(), failure);
    return Helper::CreateSuccessStatus(GetName(), *version);
}

std::optional<std::string> GetImageVersionInactiveCmdHandler::readInactiveVersion(const std::string& mountPoint,
                                                                                 std::string& failure) const {
    const auto active = Helper::GetMountSource("/");
    if (!active || active->empty()) {
        failure = "Failed to get partition.";
        return std::nullopt;
    }
    std::string inactive;
    if (*active == kRootPartitionA) {
        inactive = kRootPartitionB;
    } else if (*active == kRootPartitionB) {
        inactive = kRootPartitionA;
    } else {
        failure = "Invalid rootfs partition.";
        return std::nullopt;
    }
    if (!Helper::Mount(inactive, mountPoint, kMountOptions)) {
        failure = "Failed to mount rootfs partition.";
        return std::nullopt;
    }
    const auto version = imageVersionIn(mountPoint + systeminfo::RELEASE_DIRECTORY);
    Helper::Unmount(mountPoint);
    return version;
}

GetProdpackInfoCmdHandler::GetProdpackInfoCmdHandler(fs::path flagDirectory)
    : InternalCmdHandler("GET_PRODPACK_INFO", CommandRegistry::HelpText("GET_PRODPACK_INFO")),
      flagDirectory(std::move(flagDirectory)) {}

CmdExeStatus GetProdpackInfoCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 1) return Helper::CreateErrorStatus(GetName(), "Expected exactly one argument: a manifest key.");
    std::optional<fs::path> manifest;
    for (const char* role : {"product", "provisioning"}) {
        const fs::path candidate = flagDirectory / (kManifestPrefix + role + ".json");
        std::error_code error;
        if (fs::exists(fs::status(candidate, error))) {
            manifest = candidate;
            break;
        }
    }
    if (!manifest) return Helper::CreateErrorStatus(GetName(), "No prodpack registered.");
    QFile file(QString::fromStdString(manifest->string()));
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    if (!document.isObject()) return Helper::CreateErrorStatus(GetName(), "Registered prodpack cannot be read.");
    const std::string& key = args.front();
    const QJsonObject object = document.object();
    const auto member = object.constFind(QString::fromStdString(key));
    if (member == object.constEnd()) {
        return Helper::CreateErrorStatus(GetName(), "Key '" + key + "' not found in the registered prodpack.");
    }
    if (!member->isString()) return Helper::CreateErrorStatus(GetName(), "Key '" + key + "' is not a string value.");
    const std::string value = member->toString().toStdString();
    logging::Logger::instance().information(GetName() + ": " + key + " is: " + value);
    return Helper::CreateSuccessStatus(GetName(), value);
}

}  // namespace korvane::tools::prod
