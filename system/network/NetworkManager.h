#pragma once

#include "NetworkControllerBase.h"

#include <memory>
#include <mutex>

namespace korvane::system::service {

// Serialises every read and change of the network settings.
//
// Threads: the network service's gRPC pool. The controller is shared with the composition root.
// Locks: mutex is held for a whole controller call.
class NetworkManager {
public:
    explicit NetworkManager(std::shared_ptr<NetworkControllerBase> controller) : controller(std::move(controller)) {}

    void GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) {
        std::lock_guard<std::mutex> lock(mutex);
        controller->GetNetworkSettings(reply);
    }
    void SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                            proto::korvane::ds::status::RequestStatus* status) {
        std::lock_guard<std::mutex> lock(mutex);
        controller->SetNetworkSettings(request, status);
    }

private:
    std::mutex mutex;
    std::shared_ptr<NetworkControllerBase> controller;
};

}  // namespace korvane::system::service
