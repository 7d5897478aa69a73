#pragma once

#include <cstdint>
#include <optional>

namespace korvane::system {

// The display's backlight: on, off, brightness.
class LcdBacklightControllerBase {
public:
    virtual ~LcdBacklightControllerBase() = default;
    virtual bool TurnOnLCDBacklight() = 0;
    virtual bool TurnOffLCDBacklight() = 0;
    virtual bool SetLCDBacklightBrightness(std::int32_t level) = 0;
    virtual std::optional<bool> GetLCDBacklightPowerStatus() = 0;
    virtual std::optional<std::int32_t> GetLCDBacklightBrightness() = 0;
};

}  // namespace korvane::system
