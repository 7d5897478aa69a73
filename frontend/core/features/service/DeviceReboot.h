#pragma once

namespace korvane::frontend {

// Reboots the device ("sudo systemctl reboot --no-wall" through the program table) on the
// instrument; elsewhere it does nothing. The result is not examined.
void rebootDevice(bool targetHardware);

}  // namespace korvane::frontend
