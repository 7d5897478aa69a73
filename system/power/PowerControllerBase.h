#pragma once

#include "utils/CallbackRegistry.h"

#include <chrono>
#include <functional>
#include <future>

namespace korvane::system {

// A press of the power button: pressed, and the edge's time stamp as the GPIO device gives it.
using PowerButtonCallback = std::function<void(bool, std::chrono::nanoseconds)>;

// Power-off, reboot and the power button, whose presses reach every registered callback.
// This base has no hardware: PowerOff fails and the monitor only waits for its stop.
class PowerControllerBase : public utils::CallbackRegistry<PowerButtonCallback> {
public:
    virtual ~PowerControllerBase() = default;
    virtual bool PowerOff();
    // "sudo systemctl reboot --no-wall"; true on exit status 0.
    virtual bool HotReboot();
    // Watches the button until stop is ready; runs on the caller's thread.
    virtual void PowerButtonStateMonitor(std::future<void> stop);
};

}  // namespace korvane::system
