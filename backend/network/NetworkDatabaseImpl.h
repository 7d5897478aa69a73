/*
 * Implements the network settings interface by passing both calls, arguments unchanged, to a
 * shared settings store that answers through the caller's reply.
 */
#pragma once

#include <memory>

#include "network/NetworkDatabaseInterface.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"

namespace korvane::tessaro::network {

// The network record of the settings store.
class NetworkDatabaseImpl : public korvane::network::NetworkDatabaseInterface {
public:
    // In the initializer the outer store is the member and the inner one the parameter. It must
    // not be null, as both calls use it unchecked.
    explicit NetworkDatabaseImpl(std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store)
        : store(std::move(store)) {}
    void GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) override {
        store->GetNetworkSettings(reply);
    }
    void UpdateNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& settings,
                               proto::korvane::ds::status::RequestStatus* reply) override {
        store->UpdateNetworkSettings(settings, reply);
    }

private:
    std::shared_ptr<applicationsettings::ApplicationSettingsDatabaseInterface> store;
};

}  // namespace korvane::tessaro::network
