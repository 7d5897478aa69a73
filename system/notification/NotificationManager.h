#pragma once

#include "power/PowerControllerBase.h"
#include "utils/CallbackRegistry.h"

#include "korvane_datastructures_system_service.pb.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace korvane::system::service {

using SystemEventNotification = proto::korvane::ds::systemservice::SystemEventNotification;
using SystemEventCallback = std::function<void(std::shared_ptr<SystemEventNotification>)>;

// Turns each power-button press into one SystemEventNotification, shared by every subscriber
// (an open notification stream). A press without subscribers is dropped.
class NotificationManager {
public:
    explicit NotificationManager(std::shared_ptr<PowerControllerBase> powerController);
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    void OnPowerButtonEvent(bool pressed, std::chrono::nanoseconds timestamp);

    utils::CallbackRegistry<SystemEventCallback> subscribers;

private:
    std::shared_ptr<PowerControllerBase> powerController;
    std::uint64_t powerCallbackId = 0;
};

}  // namespace korvane::system::service
