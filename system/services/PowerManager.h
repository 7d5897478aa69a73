#pragma once

#include "power/PowerControllerBase.h"

#include "korvane_datastructures_status.pb.h"

#include <memory>
#include <mutex>

namespace korvane::system::service {

// Serialises power-off and reboot.
//
// Threads: the power service's gRPC pool. The controller is shared with the composition root.
// Locks: mutex is held for a whole controller call.
class PowerManager {
public:
    explicit PowerManager(std::shared_ptr<PowerControllerBase> controller) : controller(std::move(controller)) {}
    virtual ~PowerManager() = default;
    PowerManager(const PowerManager&) = delete;
    PowerManager& operator=(const PowerManager&) = delete;

    // Drives the power-off line, then asks systemd to power off; the outcome is the line's.
    void PowerOff(proto::korvane::ds::status::RequestStatus* status);
    void HotReboot(proto::korvane::ds::status::RequestStatus* status);

private:
    std::mutex mutex;
    std::shared_ptr<PowerControllerBase> controller;
};

}  // namespace korvane::system::service
