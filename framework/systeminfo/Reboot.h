#pragma once

namespace korvane::systeminfo {

// Reboots the instrument ("sudo systemctl reboot --no-wall"); does nothing elsewhere.
// Returns the command's exit status (-1 when it did not start or was killed by a signal), or 0
// when nothing was done.
int rebootIfTargetHardware();
int rebootIfTargetHardware(bool targetHardware);

}  // namespace korvane::systeminfo
