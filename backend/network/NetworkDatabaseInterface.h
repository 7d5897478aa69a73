/*
 * Reads and updates the stored record for NetworkManager; both calls return nothing, so success or
 * failure has to be read from the status inside the reply.
 */
#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::network {

// The stored network settings record.
class NetworkDatabaseInterface {
public:
    virtual ~NetworkDatabaseInterface() = default;
    virtual void GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) = 0;
    virtual void UpdateNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& settings,
                                       proto::korvane::ds::status::RequestStatus* reply) = 0;
};

}  // namespace korvane::network
