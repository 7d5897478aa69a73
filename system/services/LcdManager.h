#pragma once

#include "lcd/LcdBacklightControllerBase.h"

#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"

#include <memory>
#include <mutex>

namespace korvane::system::service {

// Serialises the backlight controller and turns its results into replies.
//
// Threads: the backlight service's gRPC pool. The controller is shared with the composition root.
// Locks: the recursive mutex is held for a whole controller call.
class LcdManager {
public:
    explicit LcdManager(std::shared_ptr<LcdBacklightControllerBase> controller) : controller(std::move(controller)) {}
    virtual ~LcdManager() = default;
    LcdManager(const LcdManager&) = delete;
    LcdManager& operator=(const LcdManager&) = delete;

    void GetLCDBacklightStatus(proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply);
    void TurnOnLCDBacklight(proto::korvane::ds::status::RequestStatus* status);
    void TurnOffLCDBacklight(proto::korvane::ds::status::RequestStatus* status);
    void SetLCDBacklightBrightness(const proto::korvane::ds::systemservice::LCDBacklightBrightness& request,
                                   proto::korvane::ds::status::RequestStatus* status);

private:
    std::recursive_mutex mutex;
    std::shared_ptr<LcdBacklightControllerBase> controller;
};

}  // namespace korvane::system::service
