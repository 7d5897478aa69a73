#pragma once

#include "CliOptions.h"

namespace korvane::wirecli {

// Applies the always-on state and the timer values of a BulpConfig JSON file to the power
// board, checking each answer and reading the timers back. Messages go to the standard error.
bool applyBulpConfiguration(CliOptions& options);

}  // namespace korvane::wirecli
