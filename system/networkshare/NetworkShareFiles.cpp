#include "NetworkShareManager.h"

#include "utils/NetworkAddress.h"
#include "utils/RootPrefix.h"
#include "logging/Logger.h"
#include "systemservice/SecretCrypt.h"
#include "utils/OS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logWarning;

namespace korvane::system::ns {

namespace {
bool holdsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }
}  // namespace

bool isShareId(const std::string& name) {
    static const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(name, uuid);
}

bool PrepareCredentialDirectory(const std::string& path, std::string& step, std::string& reason) {
    step = "create";
    const std::string directory = path.substr(0, path.find_last_not_of('/') + 1);  // lstat sees a link only so
    std::error_code error;
    fs::create_directories(directory, error);
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode) || !S_ISDIR(status.st_mode)) {
        reason = "not a directory of its own: " + directory;
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        reason = "not owned by the service's user: " + directory;
        return false;
    }
    if (::chmod(directory.c_str(), 0700) != 0) {
        step = "chmod";
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteCredentialFile(const std::string& path, const std::string& text) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(descriptor) == 0 && written;
}

bool GenerateNsConfigDirAndFiles(const std::shared_ptr<NetworkShareEntry>& entry) {
    const auto& config = entry->info.config();
    if (!config.has_ipaddress() && !config.has_path()) {
        logError() << "GenerateNsConfigDirAndFiles: IP address and path missing. uuid: " << entry->uuid;
        return false;
    }
    if (holdsLineBreak(config.ipaddress()) || holdsLineBreak(config.path()) ||
        holdsLineBreak(config.credential().username()) || holdsLineBreak(config.credential().password())) {
        logError() << "GenerateNsConfigDirAndFiles: line break in the share's data. uuid: " << entry->uuid;
        return false;
    }
    if (config.has_ipaddress() && !utils::isHostNameOrIpv4(config.ipaddress())) {
        logError() << "GenerateNsConfigDirAndFiles: server is no host name or IPv4 address. uuid: " << entry->uuid;
        return false;
    }
    pns::NetowkStorageInfo stored = entry->info;
    stored.mutable_config()->clear_credential();
    std::string json;
    if (!SerializeNsInfoToJson(stored, json)) {
        logError() << "GenerateNsConfigDirAndFiles: failed to serialize config. uuid: " << entry->uuid;
        return false;
    }
    const std::string credentials =
        GenerateCredAuthContent(config.credential().username(), config.credential().password());
    if (!OS::create_dir(entry->shareDirectory)) {
        logError() << "GenerateNsConfigDirAndFiles: failed to create config dir. path: " << entry->shareDirectory;
        return false;
    }
    std::string step, reason;
    if (!PrepareCredentialDirectory(utils::rootedPath(NS_CREDS_DIR), step, reason)) {
        logError() << "GenerateNsConfigDirAndFiles: failed to " << step << " tmpfs cred dir: " << reason;
        return false;
    }
    const std::string runtimeFile = NetworkShareManager::GetTmpfsCredFilePath(entry->uuid);
    const bool configWritten = OS::create_file(entry->shareDirectory + "/config.json", json);
    const bool credentialsWritten = WriteCredentialFile(runtimeFile, credentials);
    const bool encrypted =
        credentialsWritten && system_service::EncryptCredFile(runtimeFile, entry->shareDirectory + "/cred.auth.enc");
    const bool mountWritten = OS::create_file(
        entry->units.mountUnitCopyPath,
        GenerateMountUnitContent(config.ipaddress(), config.path(), entry->mountPoint, runtimeFile));
    const bool automountWritten =
        OS::create_file(entry->units.automountUnitCopyPath, GenerateAutomountUnitContent(entry->mountPoint));
    if (configWritten && credentialsWritten && encrypted && mountWritten && automountWritten) return true;
    logError() << "GenerateNsConfigDirAndFiles: failed to create config files. uuid: " << entry->uuid;
    logDebug() << "conf:tmpfs_auth:enc_auth:mount:automount = " << configWritten << ":" << credentialsWritten << ":"
               << encrypted << ":" << mountWritten << ":" << automountWritten;
    return false;
}

}  // namespace korvane::system::ns
