#include "NetworkShareManager.h"

#include "common/CommandRun.h"
#include "utils/NetworkAddress.h"
#include "utils/RootPrefix.h"
#include "common/SystemPrograms.h"
#include "logging/Logger.h"
#include "systemservice/SecretCrypt.h"
#include "utils/OS.h"

#include <Poco/UUIDGenerator.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace korvane::system::ns {

namespace {

constexpr int MOUNT_WAIT_MS = 15000;
constexpr int FORCED_UMOUNT_WAIT_MS = 10000;
constexpr int LAZY_UMOUNT_WAIT_MS = 5000;
constexpr int FAILURE_CODE = 1;

void SetStatusError(proto::korvane::system::RequestStatus* status, const std::string& text, int code) {
    status->mutable_error()->set_text(text);
    status->mutable_error()->set_code(code);
    status->set_successfull(false);
}

void fail(pns::Response* reply, const std::string& text) { SetStatusError(reply->mutable_status(), text, FAILURE_CODE); }

void failAndLog(pns::Response* reply, const std::string& text) {
    logError() << text;
    fail(reply, text);
}

std::string newShareId() { return Poco::UUIDGenerator::defaultGenerator().createRandom().toString(); }

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

CommandResult sudo(const std::vector<std::string>& arguments, int timeoutMs) {
    CommandSpec spec;
    spec.program = PROGRAM_SUDO;
    spec.arguments = arguments;
    spec.timeoutMs = timeoutMs;
    return runCommand(spec);
}

void removeMountDirectory(const std::string& directory) {
    std::error_code error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        fs::remove_all(directory, error);
        if (!error) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    logWarning() << "DoMountTest: failed to remove temp mount dir: " << error.message();
}

// Lets systemd mount the share through its automount: a listing limited to 2 s.
bool triggerAutomount(const std::string& mountPoint) {
    CommandSpec spec;
    spec.program = PROGRAM_TIMEOUT;
    spec.arguments = {"2", utils::ProgramTable::resolve(PROGRAM_LS), mountPoint};
    return runCommand(spec).succeeded();
}

}  // namespace

void NetworkShareManager::GetNetworkStorageList(const google::protobuf::Empty&, pns::ListReply* reply) {
    logTrace() << "GetNetworkStorageList";
    std::lock_guard<std::mutex> lock(mutex);
    if (!storeAvailable) {
        SetStatusError(reply->mutable_status(), NS_STORE_UNAVAILABLE, FAILURE_CODE);
        return;
    }
    for (const auto& entry : entries) {
        pns::NetowkStorageInfo* info = reply->add_netowrkstorageinfo();
        *info = entry->info;
        info->mutable_config()->mutable_credential()->clear_password();
    }
    reply->mutable_status()->set_successfull(true);
}

void NetworkShareManager::AddNetworkStorage(const pns::AddRequest& request, pns::Response* reply) {
    logTrace() << "AddNetworkStorage";
    std::lock_guard<std::mutex> lock(mutex);
    if (!storeAvailable) return fail(reply, NS_STORE_UNAVAILABLE);
    const std::string shareId = newShareId();
    auto entry = makeEntry(request.netowkstorageconfig(), shareId);
    if (!ConfigureNewNs(entry)) {
        logError() << "AddNetworkStorage: failed to configure NS.";
        return fail(reply, "error while adding new NS.");
    }
    entries.push_back(entry);
    reply->set_uuid(shareId);
    reply->mutable_status()->set_successfull(true);
    logInformation() << "AddNetworkStorage: NS added. uuid: " << shareId;
}

bool NetworkShareManager::ConfigureNewNs(const std::shared_ptr<NetworkShareEntry>& entry) {
    const bool files = GenerateNsConfigDirAndFiles(entry);
    const bool units = files && InstallAndStartUnits(entry->units);
    if (files && units) {
        ReloadSystemdUnits();
        if (exists(entry->mountPoint)) {
            if (triggerAutomount(entry->mountPoint)) {
                logDebug() << "ConfigureNewNs: automount triggered. path: " << entry->mountPoint;
            } else {
                logWarning() << "ConfigureNewNs: automount trigger failed (share may be inaccessible). path: "
                             << entry->mountPoint;
            }
        }
        return true;
    }
    logDebug() << "ConfigureNewNs: failed. uuid: " << entry->uuid << ", config_ok:units_ok = " << files << ":" << units;
    if (units) DisableAndStopUnits(entry->units);
    RemoveUnitFiles(entry->units);
    std::error_code error;
    fs::remove_all(entry->shareDirectory, error);
    OS::remove_file_if_exists(GetTmpfsCredFilePath(entry->uuid));
    ReloadSystemdUnits();
    return false;
}

void NetworkShareManager::EditNetworkStorage(const pns::EditRequest& request, pns::Response* reply) {
    logTrace() << "EditNetworkStorage";
    std::lock_guard<std::mutex> lock(mutex);
    if (!storeAvailable) return fail(reply, NS_STORE_UNAVAILABLE);
    const std::string& id = request.uuid();
    if (!request.has_netowkstorageconfig()) return failAndLog(reply, "EditNetworkStorage: NS config missing in request. uuid: " + id);
    const auto entry = FindNsByUuid(id);
    if (!entry) return failAndLog(reply, "EditNetworkStorage: NS not found. uuid: " + id);

    std::error_code error;
    fs::create_directories(entry->shareBackup, error);
    fs::copy(entry->shareDirectory, entry->shareBackup,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return failAndLog(reply, "EditNetworkStorage: backup failed. uuid: " + id);
    const auto removed = fs::remove_all(entry->shareDirectory, error);
    if (error) return failAndLog(reply, "EditNetworkStorage: failed to delete config. uuid: " + id);
    if (removed == 0) logWarning() << "EditNetworkStorage: no files removed for config path. uuid: " << id;
    DisableAndStopUnits(entry->units);
    RemoveUnitFiles(entry->units);

    pns::NetowkStorageConfig merged = entry->info.config();
    merged.MergeFrom(request.netowkstorageconfig());
    if (!ConfigureNewNs(makeEntry(merged, id))) {
        failAndLog(reply, "EditNetworkStorage: failed to apply new config. uuid: " + id);
        return rollBackEdit(*entry, reply);
    }
    reply->mutable_status()->set_successfull(true);
    fs::remove_all(entry->shareBackup, error);
    *entry->info.mutable_config() = merged;
    logInformation() << "EditNetworkStorage: NS updated. uuid: " << id;
}

void NetworkShareManager::rollBackEdit(const NetworkShareEntry& entry, pns::Response* reply) {
    const std::string& id = entry.uuid;
    DisableAndStopUnits(entry.units);
    RemoveUnitFiles(entry.units);
    std::error_code error;
    fs::remove_all(entry.shareDirectory, error);
    error.clear();
    fs::copy(entry.shareBackup, entry.shareDirectory, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error) {
        logWarning() << "EditNetworkStorage: rollback copy failed. uuid: " << id;
        reply->mutable_status()->mutable_error()->mutable_text()->append(" Warning: error while restoring config.");
        return;
    }
    const std::string runtimeFile = GetTmpfsCredFilePath(id);
    OS::remove_file_if_exists(runtimeFile);
    if (system_service::DecryptCredFile(entry.shareDirectory + "/cred.auth.enc", runtimeFile)) {
        fs::permissions(runtimeFile, fs::perms(0600), fs::perm_options::replace | fs::perm_options::nofollow, error);
        if (error) logWarning() << "EditNetworkStorage: rollback — failed to chmod decrypted cred file. uuid: " << id;
    } else {
        logWarning() << "EditNetworkStorage: rollback — failed to re-decrypt cred.auth.enc. uuid: " << id;
    }
    if (!InstallAndStartUnits(entry.units)) {
        logWarning() << "EditNetworkStorage: rollback — failed to restore systemd units. uuid: " << id;
    }
}

void NetworkShareManager::RemoveNetworkStorage(const pns::Request& request, pns::Response* reply) {
    logTrace() << "RemoveNetworkStorage";
    std::lock_guard<std::mutex> lock(mutex);
    if (!storeAvailable) return fail(reply, NS_STORE_UNAVAILABLE);
    const std::string& id = request.uuid();
    const auto entry = FindNsByUuid(id);
    if (!entry) {
        logError() << "RemoveNetworkStorage: NS not found. uuid: " << id;
        return fail(reply, "NS not found. uuid: " + id);
    }
    DisableAndStopUnits(entry->units);
    RemoveUnitFiles(entry->units);
    OS::remove_all_if_exists(entry->shareDirectory);
    OS::remove_file_if_exists(GetTmpfsCredFilePath(id));
    EraseNsFromCache(id);
    reply->mutable_status()->set_successfull(true);
    logInformation() << "RemoveNetworkStorage: NS removed. uuid: " << id;
}

void NetworkShareManager::IsNetworkStorageAccessible(const pns::Request& request, pns::Response* reply) {
    logTrace() << "IsNetworkStorageAccessible";
    std::lock_guard<std::mutex> lock(mutex);
    if (!storeAvailable) return fail(reply, NS_STORE_UNAVAILABLE);
    const std::string& id = request.uuid();
    const auto entry = FindNsByUuid(id);
    if (!entry) {
        logError() << "IsNetworkStorageAccessible: NS not found. uuid: " << id;
        return fail(reply, "NS not found. uuid: " + id);
    }
    if (!IsNsAccessible(entry)) return fail(reply, "network share not accessible. uuid: " + id);
    reply->mutable_status()->set_successfull(true);
}

bool NetworkShareManager::IsNsAccessible(const std::shared_ptr<NetworkShareEntry>& entry) const {
    const std::string file = GetTmpfsCredFilePath(entry->uuid);
    if (!exists(file)) {
        logError() << "IsNsAccessible: tmpfs credentials file missing. path: " << file << ", uuid: " << entry->uuid;
        return false;
    }
    const auto& config = entry->info.config();
    return DoMountTest(NsAddress(config.ipaddress(), config.path()), file);
}

void NetworkShareManager::TestNetworkStorageConnection(const pns::NetowkStorageConfig& request, pns::Response* reply) {
    logTrace() << "TestNetworkStorageConnection";
    if (!TestNsConnection(request)) return fail(reply, "network share connection test failed.");
    reply->mutable_status()->set_successfull(true);
}

bool TestNsConnection(const pns::NetowkStorageConfig& config) {
    const auto& credential = config.credential();
    if ((credential.username() + credential.password()).find_first_of("\r\n") != std::string::npos) {
        logError() << "TestNsConnection: line break in the credentials.";
        return false;
    }
    if (!utils::isHostNameOrIpv4(config.ipaddress())) {
        logError() << "TestNsConnection: server is no host name or IPv4 address.";
        return false;
    }
    const std::string directory = utils::rootedPath(NS_CONNECTION_TEST_DIR);
    std::string step, reason;
    if (!PrepareCredentialDirectory(directory, step, reason)) {
        logError() << "TestNsConnection: failed to " << step << " temp auth dir: " << reason;
        return false;
    }
    const std::string file = directory + newShareId() + ".auth";
    if (!WriteCredentialFile(file, GenerateCredAuthContent(credential.username(), credential.password()))) {
        logError() << "TestNsConnection: failed to write temp credentials file.";
        return false;
    }
    const bool mounted = DoMountTest(NsAddress(config.ipaddress(), config.path()), file);
    std::error_code error;
    fs::remove(file, error);
    if (error) logWarning() << "TestNsConnection: failed to remove temp credentials file: " << error.message();
    return mounted;
}

bool DoMountTest(const std::string& address, const std::string& credentialsPath) {
    const std::string directory = utils::rootedPath(NS_MOUNT_TEST_DIR) + newShareId();
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        logError() << "DoMountTest: failed to create temp mount dir: " << error.message();
        return false;
    }
    const std::string options =
        "credentials=" + credentialsPath + ",vers=3.0,ro,echo_interval=1,soft,intr,resilienthandles,cache=none";
    const CommandResult mount = sudo({utils::ProgramTable::resolve(PROGRAM_MOUNT), "-t", "cifs", address, directory,
                                      "-o", options},
                                     MOUNT_WAIT_MS);
    const bool mounted = mount.succeeded();
    if (!mounted) {
        logError() << "DoMountTest: mount failed. address: " << address << ", reason: " << mount.errorText;
    } else {
        logDebug() << "DoMountTest: mount succeeded. address: " << address;
        const std::string umount = utils::ProgramTable::resolve(PROGRAM_UMOUNT);
        if (!sudo({umount, "-f", directory}, FORCED_UMOUNT_WAIT_MS).succeeded()) {
            logWarning() << "DoMountTest: force umount failed, retrying with lazy umount. path: " << directory;
            sudo({umount, "-l", directory}, LAZY_UMOUNT_WAIT_MS);
        }
    }
    removeMountDirectory(directory);
    return mounted;
}

}  // namespace korvane::system::ns
