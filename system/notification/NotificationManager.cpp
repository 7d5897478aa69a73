/*
 * Links the power controller's button callbacks to the notification subscribers: the constructor
 * registers a lambda that hands each edge to OnPowerButtonEvent, which forwards presses only.
 */
#include "NotificationManager.h"

namespace korvane::system::service {

NotificationManager::NotificationManager(std::shared_ptr<PowerControllerBase> powerController)
    : powerController(std::move(powerController)) {
    // The parameter has the member's name and has already been moved from, so this-> is needed to
    // reach the live pointer.
    powerCallbackId = this->powerController->registerCallback(
        [this](bool pressed, std::chrono::nanoseconds timestamp) { OnPowerButtonEvent(pressed, timestamp); });
}

void NotificationManager::OnPowerButtonEvent(bool pressed, std::chrono::nanoseconds timestamp) {
    if (!pressed) return;
    auto event = std::make_shared<SystemEventNotification>();
    event->set_event(proto::korvane::ds::systemservice::kPowerButtonPressed);
    event->set_ts(static_cast<std::int64_t>(timestamp.count()));
    subscribers.notify(event);
}

}  // namespace korvane::system::service
