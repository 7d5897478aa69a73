#include "NetworkShareManager.h"

#include "utils/RootPrefix.h"
#include "datastructures/ProtoJson.h"
#include "logging/Logger.h"
#include "systemservice/SecretCrypt.h"
#include "utils/AppPaths.h"
#include "utils/OS.h"
#include "utils/TargetHardware.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace korvane::system::ns {

namespace {

enum class Presence { Present, Missing, Unknown };

Presence presenceOf(const std::string& path) {
    std::error_code error;
    const bool found = fs::exists(path, error);
    if (error) return Presence::Unknown;
    return found ? Presence::Present : Presence::Missing;
}

bool exists(const std::string& path) { return presenceOf(path) == Presence::Present; }

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

NetworkShareEntry::NetworkShareEntry(const pns::NetowkStorageConfig& config, const std::string& shareId,
                                     const std::string& nsConfigDir, const std::string& nsBackupDir)
    : uuid(shareId),
      units(shareId, nsConfigDir + "/" + shareId),
      mountPoint(units.mountPoint),
      shareDirectory(nsConfigDir + "/" + shareId),
      shareBackup(nsBackupDir + "/" + shareId) {
    *info.mutable_config() = config;
    info.set_uuid(uuid);
    info.set_mountpath(mountPoint);
}

NetworkShareManager::NetworkShareManager() { LoadCache(); }

std::string NetworkShareManager::GetVmNsBasePath() {
    const std::string login = OS::get_loggedin_username();
    if (login.empty()) {
        logError() << "GetVmNsBasePath: failed to retrieve login name.";
        return {};
    }
    return utils::rootedPath("/home/" + login + "/.app/nsconfig");
}

std::string NetworkShareManager::storeBase() const {
    if (utils::isTargetHardware()) return AppPaths::getNetworkShareConfigDirectory().toStdString();
    return GetVmNsBasePath();
}

std::string NetworkShareManager::GetNsConfigDirPath() const { return storeBase() + "/ns"; }
std::string NetworkShareManager::GetNsBackupDirPath() const { return storeBase() + "/backup"; }

std::string NetworkShareManager::GetTmpfsCredFilePath(const std::string& shareId) {
    return utils::rootedPath(NS_CREDS_DIR) + shareId + ".auth";
}

std::shared_ptr<NetworkShareEntry> NetworkShareManager::makeEntry(const pns::NetowkStorageConfig& config,
                                                                  const std::string& id) const {
    return std::make_shared<NetworkShareEntry>(config, id, GetNsConfigDirPath(), GetNsBackupDirPath());
}

void NetworkShareManager::LoadCache() {
    logTrace() << "LoadCache";
    std::lock_guard<std::mutex> lock(mutex);
    storeAvailable = EnsureFsConfigPath();
    if (!storeAvailable) return;
    if (!system_service::EnsureCryptKey()) {
        logError() << "LoadCache: failed to ensure crypto key — skipping NS load.";
        return;
    }
    std::string step, reason;
    if (!PrepareCredentialDirectory(utils::rootedPath(NS_CREDS_DIR), step, reason)) {
        logError() << "LoadCache: failed to " << step << " tmpfs cred dir: " << reason << " — skipping NS load.";
        return;
    }
    std::vector<std::string> shareIds;
    try {
        shareIds = SearchForConfiguredNs();
    } catch (const fs::filesystem_error& error) {
        logError() << "LoadCache: failed to list NS config dir: " << error.what();
        storeAvailable = false;
        return;
    }
    for (const std::string& shareId : shareIds) {
        if (!LoadAndValidateNsConfig(shareId)) logWarning() << "LoadCache: failed to load NS. uuid: " << shareId;
    }
}

bool NetworkShareManager::EnsureFsConfigPath() {
    logTrace() << "EnsureFsConfigPath";
    entries.clear();
    const std::string configDir = GetNsConfigDirPath();
    const Presence config = presenceOf(configDir);
    if (config != Presence::Present) {
        logWarning() << "EnsureFsConfigPath: NS config dir missing — creating.";
        if (!OS::create_dirs(configDir)) {
            logError() << "EnsureFsConfigPath: failed to create NS config dir. path: " << configDir;
            return false;
        }
        logInformation() << "EnsureFsConfigPath: NS config dir created. path: " << configDir;
        if (config == Presence::Unknown) {
            logError() << "EnsureFsConfigPath: error checking NS config dir. path: " << configDir;
            return false;
        }
    }
    const std::string backupDir = GetNsBackupDirPath();
    const Presence backup = presenceOf(backupDir);
    if (backup != Presence::Present) {
        logWarning() << "EnsureFsConfigPath: backup dir missing — creating.";
        if (!OS::create_dirs(backupDir)) logWarning() << "EnsureFsConfigPath: failed to create backup dir. path: " << backupDir;
        if (backup == Presence::Unknown) logWarning() << "EnsureFsConfigPath: error checking backup dir. path: " << backupDir;
    }
    return true;
}

std::vector<std::string> NetworkShareManager::SearchForConfiguredNs() const {
    std::vector<std::string> shareIds;
    for (const fs::directory_entry& item : fs::directory_iterator(GetNsConfigDirPath())) {
        const std::string name = item.path().filename().string();
        if (item.is_directory() && isShareId(name)) {
            shareIds.push_back(name);
        } else {
            logWarning() << "SearchForConfiguredNs: unexpected file in NS config dir: " << name;
        }
    }
    return shareIds;
}

bool NetworkShareManager::LoadAndValidateNsConfig(const std::string& shareId) {
    logTrace() << "LoadAndValidateNsConfig. uuid: " << shareId;
    const std::string shareDirectory = GetNsConfigDirPath() + "/" + shareId;
    const std::string configFile = shareDirectory + "/config.json";
    const std::string plainCredentials = shareDirectory + "/cred.auth";
    const std::string encryptedCredentials = shareDirectory + "/cred.auth.enc";
    const std::string runtimeCredentials = GetTmpfsCredFilePath(shareId);

    pns::NetowkStorageInfo parsed;
    try {
        const auto text = readWhole(configFile);
        if (!text) {
            logError() << "LoadAndValidateNsConfig: failed to open config. path: " << configFile;
            return false;
        }
        if (!datastructures::jsonToMessage(*text, &parsed)) {
            logError() << "LoadAndValidateNsConfig: failed to parse config. path: " << configFile;
            return false;
        }
    } catch (const std::exception&) {
        logError() << "LoadAndValidateNsConfig: exception reading config. path: " << configFile;
        return false;
    }
    if (parsed.config().has_credential() && !parsed.config().credential().password().empty()) {
        logInformation() << "LoadAndValidateNsConfig: stripping plaintext creds from config.json. uuid: " << shareId;
        pns::NetowkStorageInfo stripped = parsed;
        stripped.mutable_config()->clear_credential();
        std::string json;
        if (SerializeNsInfoToJson(stripped, json)) OS::create_file(configFile, json);
    }
    if (exists(plainCredentials) && !exists(encryptedCredentials)) {
        logInformation() << "LoadAndValidateNsConfig: encrypting cred.auth -> cred.auth.enc. uuid: " << shareId;
        if (!system_service::EncryptCredFile(plainCredentials, encryptedCredentials)) {
            logError() << "LoadAndValidateNsConfig: encryption failed. uuid: " << shareId;
            return false;
        }
        OS::remove_file_if_exists(plainCredentials);
    } else if (exists(plainCredentials)) {
        logInformation() << "LoadAndValidateNsConfig: removing leftover cred.auth (cred.auth.enc exists). uuid: " << shareId;
        OS::remove_file_if_exists(plainCredentials);
    }

    pns::NetowkStorageConfig config = parsed.config();
    OS::remove_file_if_exists(runtimeCredentials);  // made anew by the decryption, never through a link
    if (system_service::DecryptCredFile(encryptedCredentials, runtimeCredentials)) {
        std::error_code error;
        fs::permissions(runtimeCredentials, fs::perms(0600), fs::perm_options::replace | fs::perm_options::nofollow, error);
        if (error) logWarning() << "LoadAndValidateNsConfig: failed to chmod decrypted cred file. uuid: " << shareId;
        try {
            const auto credentials = readWhole(runtimeCredentials);
            CredAuth parsedCredentials;
            if (!credentials) {
                logError() << "LoadAndValidateNsConfig: failed to open tmpfs cred file. uuid: " << shareId;
            } else if (!ParseCredAuthContent(*credentials, parsedCredentials)) {
                logError() << "LoadAndValidateNsConfig: failed to parse cred file. uuid: " << shareId;
            } else {
                const std::string& domain = parsedCredentials.domain;
                config.mutable_credential()->set_username(domain.empty() ? parsedCredentials.username
                                                                         : domain + "/" + parsedCredentials.username);
                config.mutable_credential()->set_password(parsedCredentials.password);
            }
        } catch (const std::exception&) {
            logError() << "LoadAndValidateNsConfig: exception reading tmpfs cred file. uuid: " << shareId;
        }
    } else {
        logWarning() << "LoadAndValidateNsConfig: decryption failed — key may have changed (hard reset?). NS loaded "
                        "without credentials. uuid: "
                     << shareId;
    }

    auto entry = makeEntry(config, shareId);
    const std::string generated =
        GenerateMountUnitContent(config.ipaddress(), config.path(), entry->mountPoint, runtimeCredentials);
    if (readWhole(entry->units.mountUnitCopyPath).value_or("") != generated) {
        logInformation() << "LoadAndValidateNsConfig: updating .mount unit to use tmpfs credential path. uuid: " << shareId;
        OS::create_file(entry->units.mountUnitCopyPath, generated);
        OS::create_file(entry->units.installedMountUnitPath, generated);
        ReloadSystemdUnits();
    }
    if (!VerifyUnitFiles(entry->units)) {
        logWarning() << "LoadAndValidateNsConfig: systemd units missing — recreating. uuid: " << shareId;
        if (!InstallAndStartUnits(entry->units)) {
            logError() << "LoadAndValidateNsConfig: failed to create systemd units. uuid: " << shareId;
            return false;
        }
    }
    entries.push_back(entry);
    logInformation() << "LoadAndValidateNsConfig: NS loaded. uuid: " << shareId;
    return true;
}

std::shared_ptr<NetworkShareEntry> NetworkShareManager::FindNsByUuid(const std::string& shareId) const {
    for (const auto& entry : entries) {
        if (entry->uuid == shareId) return entry;
    }
    return nullptr;
}

bool NetworkShareManager::EraseNsFromCache(const std::string& shareId) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->uuid == shareId) {
            entries.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace korvane::system::ns
