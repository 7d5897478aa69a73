#pragma once

#include "PowerControllerBase.h"

#include <string>

namespace korvane::system {

inline const std::string POWER_GPIO_CHIP = "gpiochip1";
inline constexpr unsigned int POWER_OFF_LINE = 8;
inline constexpr unsigned int POWER_BUTTON_LINE = 9;
inline const std::string POWER_GPIO_CONSUMER = "korvane";

// The main board: a low level on line 8 cuts the supply, a rising edge on line 9 is a press.
class PowerControllerImx8mmQmt0391 : public PowerControllerBase {
public:
    // The chip is named by its name, path, label or number (the library's lookup).
    explicit PowerControllerImx8mmQmt0391(std::string chip = POWER_GPIO_CHIP) : chip(std::move(chip)) {}

    // Flushes the file systems first, then drives the power-off line low.
    bool PowerOff() override;
    void PowerButtonStateMonitor(std::future<void> stop) override;

private:
    std::string chip;
};

}  // namespace korvane::system
