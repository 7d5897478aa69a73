#pragma once

#include "SystemPrograms.h"

namespace korvane::systeminfo {

// Reboots the instrument ("sudo systemctl reboot --no-wall"); does nothing elsewhere.
// Returns the command's exit status (-2 when it could not start, -1 when it crashed), or 0 when
// nothing was done.
int rebootIfTargetHardware();
int rebootIfTargetHardware(bool targetHardware, const SystemPrograms& programs);

}  // namespace korvane::systeminfo
