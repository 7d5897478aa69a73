#pragma once

#include "NsSystemdUnits.h"

#include "korvane_core_system_ns_message.pb.h"

#include <google/protobuf/empty.pb.h>

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::system::ns {

namespace pns = proto::korvane::system::ns;

inline const std::string NS_CREDS_DIR = "/tmp/korvane_ns_creds/";
inline const std::string NS_MOUNT_TEST_DIR = "/tmp/korvane_ns_mount_test/";
inline const std::string NS_CONNECTION_TEST_DIR = "/tmp/korvane_ns_connection_test/";
inline const std::string NS_STORE_UNAVAILABLE = "network share store unavailable";

// One stored share: its info (with the credential, in memory only), units and directories.
struct NetworkShareEntry {
    NetworkShareEntry(const pns::NetowkStorageConfig& config, const std::string& shareId, const std::string& nsConfigDir,
                      const std::string& nsBackupDir);

    pns::NetowkStorageInfo info;
    std::string uuid;
    NsSystemdUnits units;
    std::string mountPoint;
    std::string shareDirectory;
    std::string shareBackup;
};

// The network shares: their store on disk (configuration, encrypted credentials, unit copies),
// the cache loaded from it at construction, and the operations on them. Every operation except
// the connection test runs under one mutex.
//
// Threads: the share service calls it from the gRPC pool. It owns the cache's entries (shared
// out to the callers that got one). Locks: mutex guards the cache and the store on disk.
class NetworkShareManager {
public:
    NetworkShareManager();
    NetworkShareManager(const NetworkShareManager&) = delete;
    NetworkShareManager& operator=(const NetworkShareManager&) = delete;

    void GetNetworkStorageList(const google::protobuf::Empty& request, pns::ListReply* reply);
    void AddNetworkStorage(const pns::AddRequest& request, pns::Response* reply);
    void EditNetworkStorage(const pns::EditRequest& request, pns::Response* reply);
    void RemoveNetworkStorage(const pns::Request& request, pns::Response* reply);
    void IsNetworkStorageAccessible(const pns::Request& request, pns::Response* reply);
    void TestNetworkStorageConnection(const pns::NetowkStorageConfig& request, pns::Response* reply);

    std::string GetNsConfigDirPath() const;
    std::string GetNsBackupDirPath() const;
    static std::string GetTmpfsCredFilePath(const std::string& shareId);
    static std::string GetVmNsBasePath();

private:
    void LoadCache();
    bool EnsureFsConfigPath();
    std::vector<std::string> SearchForConfiguredNs() const;
    bool LoadAndValidateNsConfig(const std::string& shareId);
    std::shared_ptr<NetworkShareEntry> FindNsByUuid(const std::string& shareId) const;
    bool EraseNsFromCache(const std::string& shareId);
    std::shared_ptr<NetworkShareEntry> makeEntry(const pns::NetowkStorageConfig& config, const std::string& id) const;

    bool ConfigureNewNs(const std::shared_ptr<NetworkShareEntry>& entry);
    bool IsNsAccessible(const std::shared_ptr<NetworkShareEntry>& entry) const;
    void rollBackEdit(const NetworkShareEntry& entry, pns::Response* reply);

    std::string storeBase() const;

    std::mutex mutex;
    std::list<std::shared_ptr<NetworkShareEntry>> entries;
    bool storeAvailable = false;
};

// Writes the share's configuration, credentials (runtime file and encrypted copy) and unit copies.
bool GenerateNsConfigDirAndFiles(const std::shared_ptr<NetworkShareEntry>& entry);

// Makes the runtime credentials directory usable: created, owned by this process's user, no
// link, mode 0700. When it is not: the step that failed ("create" or "chmod") and the reason.
bool PrepareCredentialDirectory(const std::string& directory, std::string& step, std::string& reason);

// A credentials file made anew (an old file or link at the path removed first), mode 0600.
bool WriteCredentialFile(const std::string& path, const std::string& text);

// A mount of the share on a fresh directory through sudo, unmounted again at once.
bool DoMountTest(const std::string& address, const std::string& credentialsPath);
bool TestNsConnection(const pns::NetowkStorageConfig& config);

// Names a share directory may have: a canonical lower-case UUID.
bool isShareId(const std::string& name);

}  // namespace korvane::system::ns
