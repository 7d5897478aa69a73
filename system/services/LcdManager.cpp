/*
 * Runs each backlight request against the controller under the lock and lets reportOutcome turn
 * the result into a success flag or a fixed error text.
 */
#include "LcdManager.h"

#include "StatusReport.h"

using proto::korvane::ds::status::RequestStatus;

namespace korvane::system::service {

void LcdManager::GetLCDBacklightStatus(proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto power = controller->GetLCDBacklightPowerStatus();
    const auto brightness = controller->GetLCDBacklightBrightness();
    // Both or neither: if power is read but brightness fails, the reply carries no half state. The
    // test is for presence, not value, so a backlight that is off at level 40 is still a success
    // with both fields filled.
    if (power && brightness) {
        reply->set_backlight_status(*power);
        reply->set_brightness_level(*brightness);
    }
    reportOutcome(power && brightness, reply->mutable_status(), "Error: Failed to get LCD backlight status.");
}

void LcdManager::TurnOnLCDBacklight(RequestStatus* status) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    reportOutcome(controller->TurnOnLCDBacklight(), status, "Error: Failed to turn on LCD backlight.");
}

void LcdManager::TurnOffLCDBacklight(RequestStatus* status) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    reportOutcome(controller->TurnOffLCDBacklight(), status, "Error: Failed to turn off LCD backlight.");
}

void LcdManager::SetLCDBacklightBrightness(const proto::korvane::ds::systemservice::LCDBacklightBrightness& request,
                                           RequestStatus* status) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // The level goes to the controller as received; a false result becomes the error text.
    reportOutcome(controller->SetLCDBacklightBrightness(request.brightness_level()), status,
           "Error: Failed to set LCD backlight brightness.");
}

}  // namespace korvane::system::service
