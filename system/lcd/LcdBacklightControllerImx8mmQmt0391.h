#pragma once

#include "LcdBacklightControllerBase.h"

#include <mutex>
#include <string>

namespace korvane::system {

inline const std::string BACKLIGHT_BRIGHTNESS_FILE = "/sys/class/backlight/backlight/brightness";
inline const std::string BACKLIGHT_POWER_FILE = "/sys/class/backlight/backlight/bl_power";

// The board's backlight through the Linux backlight class in sysfs; levels pass unchanged.
//
// Threads: the backlight service's gRPC pool. Locks: mutex is held for each sysfs read or write.
class LcdBacklightControllerImx8mmQmt0391 : public LcdBacklightControllerBase {
public:
    bool TurnOnLCDBacklight() override;
    bool TurnOffLCDBacklight() override;
    bool SetLCDBacklightBrightness(std::int32_t level) override;
    std::optional<bool> GetLCDBacklightPowerStatus() override;
    std::optional<std::int32_t> GetLCDBacklightBrightness() override;

    // Writes bl_power (0 on, 1 off); runs under the caller's lock.
    bool SetLCDBacklightPower(std::int32_t value) const;

private:
    std::mutex mutex;
};

}  // namespace korvane::system
