#pragma once

#include "CliOptions.h"
#include "korvane_inter_lab_comm.pb.h"

#include <string>

namespace korvane::wirecli {

// Applies the always-on state and the timer values of a BulpConfig JSON file to the power
// board, checking each answer and reading the timers back. Messages go to the standard error.
bool applyBulpConfiguration(CliOptions& options);

// Reads a BulpConfig JSON text (unknown fields ignored); false with the message to show.
bool parseBulpConfiguration(const std::string& json, BulpConfig& config, std::string& error);

}  // namespace korvane::wirecli
