/*
 * Drives the board's power-off line and watches its button line through libgpiod. The monitor
 * loops on the caller's thread, alternating a poll of stop with a bounded wait for an edge, and
 * runs the registered callbacks on a helper thread. GPIO errors end either call with a log entry
 * instead of an exception.
 */
#include "PowerControllerImx8mmQmt0391.h"

#include "logging/Logger.h"

#include <gpiod.hpp>
#include <unistd.h>

#include <thread>

using korvane::logging::logError;
using korvane::logging::logInformation;

namespace korvane::system {

namespace {
// Bounds how long an idle monitor takes to look at stop again.
constexpr std::chrono::nanoseconds EVENT_WAIT = std::chrono::milliseconds(300);
}

bool PowerControllerImx8mmQmt0391::PowerOff() {
    try {
        ::sync();
        gpiod::chip device(chip, gpiod::chip::OPEN_LOOKUP);
        gpiod::line line = device.get_line(POWER_OFF_LINE);
        // The trailing 0 is the initial level, so the line is low as soon as it is granted.
        line.request({POWER_GPIO_CONSUMER, gpiod::line_request::DIRECTION_OUTPUT, 0}, 0);
        line.set_value(0);
        line.release();
        return true;
    } catch (const std::exception& error) {
        logError() << "Error while powering off the system: " << error.what();
        return false;
    }
}

void PowerControllerImx8mmQmt0391::PowerButtonStateMonitor(std::future<void> stop) {
    std::thread notification;
    // Must run before notification is reassigned or destroyed: doing either to a joinable
    // std::thread calls std::terminate.
    const auto finishNotification = [&notification] {
        if (notification.joinable()) notification.join();
    };
    try {
        gpiod::chip device(chip, gpiod::chip::OPEN_LOOKUP);
        gpiod::line line = device.get_line(POWER_BUTTON_LINE);
        line.request({POWER_GPIO_CONSUMER, gpiod::line_request::EVENT_RISING_EDGE, 0});
        for (;;) {
            if (!stop.valid()) throw std::future_error(std::future_errc::no_state);
            if (stop.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) break;
            if (!line.event_wait(EVENT_WAIT)) continue;
            for (const gpiod::line_event& event : line.event_read_multiple()) {
                if (event.event_type != gpiod::line_event::RISING_EDGE) continue;
                logInformation() << "Power button event.  (RISING_EDGE)";
                std::thread next([this, stamp = event.timestamp] {
                    try {
                        notify(true, stamp);
                    } catch (...) {
                        // a failing callback ends only this press's notification
                    }
                });
                // The new thread is already running while the old one is joined, so callbacks for
                // two presses can overlap.
                finishNotification();
                notification = std::move(next);
                // One read can return several queued edges; three rising edges read together give
                // one notification.
                break;
            }
        }
        line.release();
    } catch (const std::exception& error) {
        logError() << "Error while monitoring power button state: " << error.what();
    }
    // Outside the try block, so the helper is joined after an error too.
    finishNotification();
}

}  // namespace korvane::system
