#pragma once

#include <memory>
#include <mutex>

#include "clients/ISystemServiceClient.h"
#include "network/NetworkDatabaseInterface.h"
#include "usermanagement/ActingUserCheck.h"

namespace korvane::network {

// Error codes of the network settings replies.
inline constexpr int NETWORK_SETTINGS_DIFFER = 1001;
inline constexpr int NETWORK_SYSTEM_READ_FAILED = 1002;
inline constexpr int NETWORK_STORE_READ_FAILED = 1003;

// The network settings, kept both in the system (through the system service) and in the
// settings store; one network operation runs at a time. A change the store cannot record is
// undone in the system, when the record in force could be read, and answered as a failure. SetNetworkSettings runs only for an acting
// user (the header's createdByUserUuid) that the check lets through.
//
// Threads: the network service calls it from the gRPC pool. Ownership: the system service client,
// the settings store and the check are shared. Locks: mutex is held for a whole operation,
// system and store calls included.
class NetworkManager {
public:
    using NetworkSettings = proto::korvane::ds::appsettings::NetworkSettings;
    using NetworkSettingsResponse = proto::korvane::ds::appsettings::NetworkSettingsResponse;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;

    NetworkManager(std::shared_ptr<NetworkDatabaseInterface> database, NetworkSettings defaults,
                   std::shared_ptr<clients::ISystemServiceClient> systemService,
                   std::shared_ptr<const usermanagement::ActingUserCheck> actingUser);

    void GetNetworkSettings(NetworkSettingsResponse* reply);
    void SetNetworkSettings(const NetworkSettings& request, RequestStatus* reply);
    void SetNetworkSettingsToDefault(RequestStatus* reply);
    // Pushes the stored settings to the system when they differ in DHCP, address or (when
    // stored) gateway; true when both agree afterwards.
    bool SyncNetworkSettingsToSystem();

private:
    std::mutex mutex;
    std::shared_ptr<NetworkDatabaseInterface> database;
    const NetworkSettings defaults;
    std::shared_ptr<clients::ISystemServiceClient> systemService;
    std::shared_ptr<const usermanagement::ActingUserCheck> actingUser;

    void applyNetworkSettings(const NetworkSettings& request, RequestStatus* reply);
};

}  // namespace korvane::network
