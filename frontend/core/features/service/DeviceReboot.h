#pragma once

namespace korvane::frontend {

// Reboots the device ("sudo systemctl reboot --no-wall" through the program table) on the
// instrument; elsewhere only when the program table names a stand-in for sudo
// (KORVANE_PROGRAM_DIR), whose reboot starts a development run's units again. The result is not
// examined.
void rebootDevice(bool targetHardware);

}  // namespace korvane::frontend
